#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's "Schrijf naar meerdere toestellen" against quillet-cli: 100 simulated telephones
# that each answer every request after 200 ms, written 16 at once, once by
# "quillet-cli --jobs 16 load DIR push @list" and once from the dialog (as a user clicks
# "Schrijven", on Qt's offscreen screen). Targets: the dialog's run within 1.3 x the command
# line's, and the window's event loop never stalled longer than 100 ms meanwhile.
#
#   bench/office_write.sh [--build-dir DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/bench
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build="$2"; shift 2 ;;
    *) echo "usage: bench/office_write.sh [--build-dir DIR]" >&2; exit 2 ;;
  esac
done

phones=100
jobs=16
delay_ms=200
cli="$PWD/$build/src/cli/quillet-cli"
window="$PWD/$build/bench/quillet-bench-office-write"
sim="$PWD/$build/tools/phone-sim/quillet-phone-sim"
directory="$PWD/bench/data/directory.qlf"
for tool in "$cli" "$window" "$sim"; do
  [ -x "$tool" ] || { echo "bench/office_write.sh: $tool is missing" >&2; exit 1; }
done

# shellcheck source=bench/sim_scratch.sh
. bench/sim_scratch.sh
scratch_and_sim quillet-office-write
# The window's settings stay in the scratch folder too.
export XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache"
export HOME="$tmp/home" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
start_sim_group "$phones" --delay "$delay_ms"

echo "== Write to $phones telephones answering after $delay_ms ms, $jobs at once"
best_cli=""
best_window=""
gap_worst=0
for run in 1 2 3; do
  start=$(date +%s.%N)
  "$cli" --quiet --jobs "$jobs" load "$directory" push "@$tmp/phones.txt"
  end=$(date +%s.%N)
  cli_s=$(echo "$end - $start" | bc)
  line=$("$window" "$directory" "$tmp/phones.txt" "$jobs")
  window_s=$(sed -n 's/^seconds=\([0-9.]*\) .*/\1/p' <<<"$line")
  gap=$(sed -n 's/.*longest_gap_ms=\([0-9]*\) .*/\1/p' <<<"$line")
  echo "run $run: quillet-cli ${cli_s} s, window ${window_s} s, longest stall ${gap} ms"
  if [ -z "$best_cli" ] || [ "$(echo "$cli_s < $best_cli" | bc)" = 1 ]; then best_cli=$cli_s; fi
  if [ -z "$best_window" ] || [ "$(echo "$window_s < $best_window" | bc)" = 1 ]; then best_window=$window_s; fi
  if [ "$gap" -gt "$gap_worst" ]; then gap_worst=$gap; fi
done
ratio=$(echo "scale=2; $best_window / $best_cli" | bc)
echo "best: quillet-cli $best_cli s, window $best_window s, ratio $ratio (target <= 1.3)"
echo "longest stall of the window's event loop: $gap_worst ms (target <= 100)"
ok=1
[ "$(echo "$ratio <= 1.3" | bc)" = 1 ] || ok=0
[ "$gap_worst" -le 100 ] || ok=0
[ "$ok" = 1 ] || { echo "bench/office_write.sh: a target was missed" >&2; exit 1; }
