#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A push to 100 slow telephones at once: 100 simulated telephones that each answer every request
# after 200 ms, one quillet-cli run pushing a 100-entry directory to all of them, 16 at a time.
# Target: the run takes at most 1.5 x ceil(100 / 16) x the time of one push to one such
# telephone (measured in the same run), with a peak memory (max RSS) under 50 MB.
#
#   bench/many_phones.sh [--build-dir DIR]     (bench/run.sh runs it too)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/bench
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build="$2"; shift 2 ;;
    *) echo "usage: bench/many_phones.sh [--build-dir DIR]" >&2; exit 2 ;;
  esac
done

phones=100
jobs=16
delay_ms=200
cli="$PWD/$build/src/cli/quillet-cli"
sim="$PWD/$build/tools/phone-sim/quillet-phone-sim"
directory="$PWD/bench/data/directory.qlf"
for tool in hyperfine /usr/bin/time "$cli" "$sim"; do
  command -v "$tool" >/dev/null || { echo "bench/many_phones.sh: $tool is missing" >&2; exit 1; }
done

# shellcheck source=bench/sim_scratch.sh
. bench/sim_scratch.sh
scratch_and_sim quillet-many-phones
start_sim_group "$phones" --delay "$delay_ms"
one="$(head -1 "$tmp/phones.txt")"

echo "== Push to $phones telephones answering after $delay_ms ms, --jobs $jobs"
hyperfine --style basic --warmup 1 --runs 10 --export-csv "$tmp/one.csv" \
  -n one "$cli load $directory push $one"
/usr/bin/time -f '%e %M' -o "$tmp/many.time" \
  "$cli" --quiet --jobs "$jobs" load "$directory" push "@$tmp/phones.txt" 2>"$tmp/many.err" ||
  { cat "$tmp/many.err" >&2; exit 1; }
cat "$tmp/many.err"

one_s="$(awk -F, '$1 == "one" { print $4 }' "$tmp/one.csv")"
read -r many_s rss_kb <"$tmp/many.time"
awk -v one="$one_s" -v many="$many_s" -v rss="$rss_kb" -v n="$phones" -v j="$jobs" 'BEGIN {
  rounds = int((n + j - 1) / j)
  bound = rounds * one
  printf "one push: %.0f ms; %d telephones: %.2f s = %.2fx of %d x one push (target <= 1.5x: %s); ",
    one * 1000, n, many, many / bound, rounds, (many <= 1.5 * bound ? "met" : "MISSED")
  printf "max RSS %.1f MB (target < 50 MB: %s)\n", rss / 1024, (rss / 1024 < 50 ? "met" : "MISSED")
}'
