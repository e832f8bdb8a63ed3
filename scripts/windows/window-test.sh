#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window of the Windows build under Wine, on Xvfb with openbox as the window manager:
#   scripts/windows/window-test.sh QUILLET_EXE PHONE_SIM WORK_DIR [SCREENSHOT]
# It opens with its title, fetches from a simulated telephone (holding the sample directory)
# whose address is typed into the address box, is moved and closed as a user closes it; the
# program then ends, and the registry holds its place and the typed address under
# HKCU\Software\Quillet\Form1.
# SCREENSHOT, when given, is a PNG of the window (with its frame) after the fetch.
# The caller provides WINEPREFIX (and a HOME of the test run). Every wait is bounded.
set -euo pipefail
exe="$1" sim="$2" work="$3" screenshot="${4:-}"
mkdir -p "$work"
# shellcheck source=scripts/windows/bounds.sh
. "$(dirname "$0")/bounds.sh"
fail() {
  echo "window test: FAILED: $*" >&2
  exit 1
}

# The telephone holds the sample directory (a copy: the simulator writes to it).
cp "$(dirname "$0")/../../tools/phone-sim/sample.qlf" "$work/phonebook.qlf"
"$sim" --port 0 --directory "$work/phonebook.qlf" >"$work/sim.out" 2>&1 &
track $!
wait_for 10 grep -q '^Listening on http://' "$work/sim.out" || fail "the simulated telephone did not start"
address="$(sed -n 's#^Listening on http://\([^/ ]*\).*#\1#p' "$work/sim.out" | head -n 1)"

start_display 1920x1080 "$work/screen" || fail "Xvfb did not start"

bounded_wine "$exe" >"$work/quillet.log" 2>&1 &
program=$!
track "$program"
window=""
find_window() { window="$(xdotool search --onlyvisible --name '^Quillet' | head -n 1)" && [ -n "$window" ]; }
wait_for 60 find_window || fail "no window titled Quillet appeared"
title="$(xdotool getwindowname "$window")"
[ "$title" = "Quillet SPA 922" ] || fail "the window's title is \"$title\""
sleep 2

# The address box has the focus at start; the next control in the tab order is the fetch button.
timeout 10 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
timeout 10 xdotool windowfocus --sync "$window"
xdotool type --delay 30 "$address"
xdotool key Tab space
wait_for 30 grep -q "GET /pdir.htm 200" "$work/sim.out" || fail "the window did not fetch from $address"
sleep 2
[ -z "$screenshot" ] || timeout 30 import -frame -window "$window" "$screenshot"

timeout 10 xdotool windowmove --sync "$window" 300 200
sleep 1
# Alt+F4 is openbox's close: it asks the window to close (WM_DELETE_WINDOW), as its title bar's
# close button does. `xdotool windowclose` would destroy the X window behind Wine's back, and the
# program, never told, would go on running without a window.
timeout 10 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
program_ended() { ! kill -0 "$program"; }
wait_for 30 program_ended || fail "the program did not end after its window was closed"
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/quillet.log")"
wine_settle || fail "Wine did not end within two minutes after the program ended"

reg="$(bounded_wine reg query 'HKCU\Software\Quillet\Form1' 2>/dev/null | tr -d '\r')" ||
  fail "the registry key HKCU\\Software\\Quillet\\Form1 could not be read"
echo "$reg" >"$work/registry.txt"
for value in %Left %Top %Width %Height C_IPList; do
  echo "$reg" | grep -q "^ *$value " || fail "the registry lacks $value: $reg"
done
echo "$reg" | grep -q "^ *C_IPList .*$address" ||
  fail "the registry does not hold the typed address $address: $reg"
echo "$reg" | grep -q "^ *%Left .* 300$" || fail "the window's new place was not kept: $reg"
echo "window test: passed" >&2
