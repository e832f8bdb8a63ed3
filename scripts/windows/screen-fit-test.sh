#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window of the Windows build fits the screen it opens on, frame and title bar included:
#   scripts/windows/screen-fit-test.sh QUILLET_EXE WORK_DIR [SCREENSHOT]
# Under Wine on Xvfb with openbox, at 1366x768 and 1280x720 with no saved settings, and at
# 1366x768 with a place saved on a 1920x1080 screen (right of and below what the smaller screen
# shows): each time the window's Windows frame (window-rect.exe, beside QUILLET_EXE) lies wholly
# in the work area, and openbox's frame on the screen. openbox draws its own frame around what
# Wine shows, with a bottom border 1 pixel thicker than the one Windows reports; of that frame
# the title bar, the sides and the client area are checked, the bottom border is not.
# SCREENSHOT, when given, is a PNG of the whole 1366x768 screen at the first start.
# The caller provides WINEPREFIX (and a HOME of the test run). Every wait is bounded.
set -euo pipefail
exe="$1" work="$2" screenshot="${3:-}"
probe="$(dirname "$exe")/window-rect.exe" title="Quillet SPA 922"
mkdir -p "$work"
# shellcheck source=scripts/windows/bounds.sh
. "$(dirname "$0")/bounds.sh"
fail() {
  echo "screen fit test: FAILED: $*" >&2
  exit 1
}

# try NAME SIZE [SHOT]: starts the program on an Xvfb screen of SIZE with openbox, waits until
# its frame has settled and checks that it lies on the screen; then ends everything again.
try() {
  local name="$1" size="$2" shot="${3:-}"
  local width="${size%x*}" height="${size#*x}"
  start_display "$size" "$work/$name" || fail "$name: Xvfb did not start"
  bounded_wine "$exe" >"$work/$name.quillet.log" 2>&1 &
  track $!
  local window=""
  find_window() { window="$(xdotool search --onlyvisible --name '^Quillet' | head -n 1)" && [ -n "$window" ]; }
  wait_for 60 find_window || fail "$name: no window titled Quillet appeared"
  # The frame: the client area as X places it, widened by the extents openbox gives it.
  local left top w h extents frame
  framed() {
    extents="$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')"
    [ -n "$extents" ]
  }
  wait_for 30 framed || fail "$name: the window got no frame"
  # Time for the program to fit its window once the frame is there.
  sleep 3
  framed
  eval "$(xwininfo -id "$window" | sed -n \
    -e 's/^ *Absolute upper-left X: *\(-\?[0-9]*\)/left=\1/p' \
    -e 's/^ *Absolute upper-left Y: *\(-\?[0-9]*\)/top=\1/p' \
    -e 's/^ *Width: *\([0-9]*\)/w=\1/p' -e 's/^ *Height: *\([0-9]*\)/h=\1/p')"
  local el er et eb
  IFS=, read -r el er et eb <<<"$extents"
  frame="$((left - el)),$((top - et)) $((w + el + er))x$((h + et + eb))"
  local win
  win="$(bounded_wine "$probe" "$title" | tr -d '\r')" || fail "$name: window-rect.exe found no window"
  echo "$name: screen $size, frame $frame (client $left,$top ${w}x$h); Windows: $win" >&2
  [ $((left - el)) -ge 0 ] && [ $((top - et)) -ge 0 ] && [ $((left + w + er)) -le "$width" ] &&
    [ $((top + h)) -le "$height" ] || fail "$name: the frame $frame leaves the $size screen"
  local wl wt wr wb al at ar ab
  read -r _ wl wt wr wb _ al at ar ab <<<"$win"
  [ "$wl" -ge "$al" ] && [ "$wt" -ge "$at" ] && [ "$wr" -le "$ar" ] && [ "$wb" -le "$ab" ] ||
    fail "$name: the Windows frame leaves the work area: $win"
  [ -z "$shot" ] || timeout 30 import -window root "$shot"
  stop_tracked
}

forget_place() { bounded_wine reg delete 'HKCU\Software\Quillet' /f >/dev/null 2>&1 || true; }
save_place() {
  local value
  for value in "%Left 500" "%Top 200" "%Width 1400" "%Height 850"; do
    bounded_wine reg add 'HKCU\Software\Quillet\Form1' /v "${value% *}" /t REG_SZ \
      /d "${value#* }" /f >/dev/null 2>&1 || fail "the saved place could not be written"
  done
}

forget_place
try first-start-1366x768 1366x768 "$screenshot"
forget_place
try first-start-1280x720 1280x720
save_place
try saved-on-1920x1080 1366x768
echo "screen fit test: passed" >&2
