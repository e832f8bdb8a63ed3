# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Windows test scripts: every Wine call and every wait ends within a bound, so a
# program that hangs under Wine fails its step with a message instead of stopping the test run.
#   bounded_wine ARGS...      wine ARGS, ended after 120 seconds
#   wine_settle               waits (2 minutes at most) until every Wine process of the prefix
#                             has ended and the registry is written to disk
#   wait_for SECONDS CMD...   runs CMD every half second until it succeeds or SECONDS are over

bounded_wine() { timeout --kill-after=10 120 wine "$@"; }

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
