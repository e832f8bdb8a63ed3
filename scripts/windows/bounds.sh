# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Windows test scripts: every Wine call and every wait ends within a bound, so a
# program that hangs under Wine fails its step with a message instead of stopping the test run.
#   bounded_wine ARGS...      wine ARGS, ended after 120 seconds
#   winpath PATH              the Windows form of a Linux PATH (winepath -w, without its CR)
#   wine_settle               waits (2 minutes at most) until every Wine process of the prefix
#                             has ended and the registry is written to disk
#   wait_for SECONDS CMD...   runs CMD every half second until it succeeds or SECONDS are over
#   track PID                 a background process to end with stop_tracked
#   stop_tracked              ends every tracked process and the prefix's Wine processes (the
#                             scripts run it on exit)
#   start_display SIZE NAME   Xvfb of SIZE ("1366x768") with openbox, DISPLAY exported; logs in
#                             NAME.xvfb.log and NAME.openbox.log

bounded_wine() { timeout --kill-after=10 120 wine "$@"; }

winpath() { bounded_wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }

wine_settle() { timeout --kill-after=10 120 wineserver -w; }

wait_for() {
  local tries=$(($1 * 2))
  shift
  while ! "$@" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.5
  done
}

tracked=()
track() { tracked+=("$@"); }
stop_tracked() {
  local pid
  for pid in "${tracked[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${tracked[@]}"; do wait "$pid" 2>/dev/null || true; done
  tracked=()
  timeout 30 wineserver -k 2>/dev/null || true
}
trap stop_tracked EXIT

start_display() {
  local size="$1" name="$2"
  exec 5>"$name.display"
  Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp >"$name.xvfb.log" 2>&1 &
  track $!
  wait_for 10 test -s "$name.display" || return 1
  DISPLAY=":$(head -n 1 "$name.display")"
  export DISPLAY
  openbox >"$name.openbox.log" 2>&1 &
  track $!
  sleep 1
}
