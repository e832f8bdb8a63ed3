#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's event loop while "Haal op van toestel" waits for a slow telephone: one simulated
# telephone that answers after 2 s (the fetch runs to its end, or Esc after 1.5 s) and one that
# sends its page a byte a second (Esc after 3 s). Reports the longest gap between the ticks of a 10 ms timer and
# the time from Esc to the end of the fetch. Target: every gap under 50 ms.
#
#   bench/window_transfer.sh [--build-dir DIR] [--runs N]
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/bench
runs=3
. bench/options.sh
bench_options "$@"

window="$PWD/$build/bench/quillet-bench-window-transfer"
sim="$PWD/$build/tools/phone-sim/quillet-phone-sim"
for tool in "$window" "$sim"; do
  [ -x "$tool" ] || { echo "bench/window_transfer.sh: $tool is missing" >&2; exit 1; }
done

# shellcheck source=bench/sim_scratch.sh
. bench/sim_scratch.sh
scratch_and_sim quillet-window-transfer
export XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache"
export HOME="$tmp/home" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

worst=0
measure() {  # LABEL ARGS...: one line per run, the longest gap kept in worst
  local label="$1" line gap
  shift
  for run in $(seq "$runs"); do
    line=$("$window" "$@")
    echo "$label, run $run: $line"
    gap=$(sed -n 's/.*longest_gap_ms=\([0-9]*\) .*/\1/p' <<<"$line")
    if [ "$gap" -gt "$worst" ]; then worst=$gap; fi
  done
}

start_sim --directory bench/data/directory.qlf --delay 2000
measure "answers after 2 s" "$address"
measure "answers after 2 s, Esc after 1.5 s" "$address" 1500
kill "$sim_pid"; wait "$sim_pid" 2>/dev/null || true
start_sim --directory bench/data/directory.qlf --fault trickle
measure "a byte a second, Esc after 3 s" "$address" 3000

echo "longest gap of the window's event loop: $worst ms (target < 50)"
[ "$worst" -lt 50 ] || { echo "bench/window_transfer.sh: the target was missed" >&2; exit 1; }
