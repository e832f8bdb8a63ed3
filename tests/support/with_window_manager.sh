#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private X display of 1366 x 768 with a window manager (openbox): the
# screen an office laptop shows, title bars and borders included. The display and the window
# manager are stopped afterwards; the command's exit status is the script's.
#
#   with_window_manager.sh COMMAND [ARG...]
set -eu

work=$(mktemp -d "${TMPDIR:-/tmp}/quillet-wm.XXXXXX")
xvfb=
wm=
cleanup() {
    [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Xvfb picks a free display number and writes it once it accepts connections.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
i=0
until [ -s "$work/display" ]; do
    i=$((i + 1))
    [ "$i" -le 100 ] || { echo "with_window_manager.sh: Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
DISPLAY=:$(cat "$work/display")
export DISPLAY

# openbox's own settings and log stay in the work folder, whatever HOME is. It runs the
# --startup command once it manages windows: a window mapped before then could be lost.
XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" \
    openbox --sm-disable --startup "touch '$work/ready'" >"$work/openbox.log" 2>&1 &
wm=$!
i=0
until [ -e "$work/ready" ]; do
    i=$((i + 1))
    [ "$i" -le 200 ] || { echo "with_window_manager.sh: openbox did not start" >&2; exit 1; }
    sleep 0.05
done

status=0
"$@" || status=$?
exit "$status"
