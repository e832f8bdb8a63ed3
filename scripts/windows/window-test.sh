#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window of the Windows build under Wine, on Xvfb with openbox as the window manager:
#   scripts/windows/window-test.sh QUILLET_EXE PHONE_SIM WORK_DIR [SCREENSHOT]
# It opens with its title, fetches from a simulated telephone whose address is typed into the
# address box, is moved and closed; then the registry holds its place and the typed address
# under HKCU\Software\Quillet\Form1. The caller provides WINEPREFIX (and a HOME of the test run).
set -euo pipefail
exe="$1" sim="$2" work="$3" screenshot="${4:-}"
mkdir -p "$work"
fail() {
  echo "window test: FAILED: $*" >&2
  exit 1
}

pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

"$sim" --port 0 >"$work/sim.out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  grep -q '^Listening on http://' "$work/sim.out" && break
  sleep 0.1
done
address="$(sed -n 's#^Listening on http://\([^/ ]*\).*#\1#p' "$work/sim.out" | head -n 1)"
[ -n "$address" ] || fail "the simulated telephone did not start"

exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
export DISPLAY=":$(head -n 1 "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

wine "$exe" >"$work/quillet.log" 2>&1 &
pids+=($!)
window=""
for _ in $(seq 120); do
  window="$(xdotool search --onlyvisible --name '^Quillet' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || fail "no window titled Quillet appeared"
title="$(xdotool getwindowname "$window")"
[ "$title" = "Quillet SPA 922" ] || fail "the window's title is \"$title\""
sleep 2

# The address box has the focus at start; the next control in the tab order is the fetch button.
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool windowfocus --sync "$window"
xdotool type --delay 30 "$address"
xdotool key Tab space
for _ in $(seq 60); do
  grep -q "GET /pdir.htm 200" "$work/sim.out" && break
  sleep 0.5
done
grep -q "GET /pdir.htm 200" "$work/sim.out" || fail "the window did not fetch from $address"
sleep 2
[ -z "$screenshot" ] || import -window root "$screenshot"

xdotool windowmove --sync "$window" 300 200 || true
sleep 1
xdotool windowclose "$window"
for _ in $(seq 60); do
  kill -0 "${pids[-1]}" 2>/dev/null || break
  sleep 0.5
done
wineserver -w

reg="$(wine reg query 'HKCU\Software\Quillet\Form1' 2>/dev/null | tr -d '\r')"
echo "$reg" >"$work/registry.txt"
for value in %Left %Top %Width %Height C_IPList; do
  echo "$reg" | grep -q "^ *$value " || fail "the registry lacks $value: $reg"
done
echo "$reg" | grep -q "^ *C_IPList .*$address" ||
  fail "the registry does not hold the typed address $address: $reg"
echo "$reg" | grep -q "^ *%Left .* 192$" && fail "the window's new place was not kept: $reg"
echo "window test: passed" >&2
