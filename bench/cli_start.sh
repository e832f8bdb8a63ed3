#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The start-up cost of quillet-cli, timed with hyperfine against the simulated telephone:
# - `quillet-cli fetch ADDR print` against `curl -0 -s ADDR/pdir.htm`: at most 0.9x;
# - `quillet-cli --version` against an empty C++ program linked with libstdc++ (built here with
#   the same compiler and -O2): at most 1.5 ms more.
# Also prints the libraries each program loads at start and, when valgrind is there, the
# instructions each command runs (callgrind), which a busy machine does not change.
#
#   bench/cli_start.sh [--build-dir DIR] [--runs N]    (bench/run.sh runs it too)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/bench
runs=200
. bench/options.sh
bench_options "$@"

cli="$PWD/$build/src/cli/quillet-cli"
sim="$PWD/$build/tools/phone-sim/quillet-phone-sim"
directory="$PWD/bench/data/directory.qlf"
for tool in hyperfine curl c++ "$cli" "$sim"; do
  command -v "$tool" >/dev/null || { echo "bench/cli_start.sh: $tool is missing" >&2; exit 1; }
done

. bench/sim_scratch.sh
scratch_and_sim quillet-cli-start

# The reference: libstdc++ loaded and its streams set up, as quillet-cli's main does.
printf '#include <iostream>\nint main() { std::ios::sync_with_stdio(false); }\n' >"$tmp/empty.cpp"
c++ -O2 -o "$tmp/empty" "$tmp/empty.cpp"

cp "$directory" "$tmp/phone.qlf"
start_sim --directory "$tmp/phone.qlf"
"$cli" fetch "$address" print >/dev/null 2>&1 || { echo "bench/cli_start.sh: the fetch fails" >&2; exit 1; }

echo "== Libraries loaded at start"
for exe in "$cli" "$tmp/empty"; do
  echo "$(basename "$exe"): $(LD_DEBUG=files "$exe" --version 2>&1 >/dev/null |
    sed -n 's/.*file=\([^ ]*\) .*generating link map.*/\1/p' | sort -u | tr '\n' ' ')"
done

echo
hyperfine --style basic -N --warmup 20 --runs "$runs" --export-csv "$tmp/fetch.csv" \
  -n quillet "$cli fetch $address print" \
  -n curl "curl -0 -s $address/pdir.htm"
hyperfine --style basic -N --warmup 20 --runs "$runs" --export-csv "$tmp/version.csv" \
  -n quillet "$cli --version" \
  -n empty "$tmp/empty"

# Median or minimum (seconds) of a named command in a hyperfine CSV. On a busy machine the
# minimum is the better estimate of what the program itself costs; both are shown.
median() { awk -F, -v n="$2" '$1 == n { print $4 }' "$1"; }
minimum() { awk -F, -v n="$2" '$1 == n { print $7 }' "$1"; }

ratio_row() {  # name, quillet, reference, target ratio
  awk -v name="$1" -v q="$2" -v r="$3" -v t="$4" 'BEGIN {
    printf "| %-34s | %8.2f ms | %8.2f ms | %7.2fx  | <= %.1fx   | %-6s |\n",
      name, q * 1000, r * 1000, q / r, t, (q / r <= t ? "met" : "MISSED") }'
}
difference_row() {  # name, quillet, reference, target milliseconds
  awk -v name="$1" -v q="$2" -v r="$3" -v t="$4" 'BEGIN {
    d = (q - r) * 1000
    printf "| %-34s | %8.2f ms | %8.2f ms | %+6.2f ms | <= %.1f ms | %-6s |\n",
      name, q * 1000, r * 1000, d, t, (d <= t ? "met" : "MISSED") }'
}

echo
echo "| comparison                         |   quillet   |  reference  |  result   | target    |        |"
echo "|------------------------------------|-------------|-------------|-----------|-----------|--------|"
ratio_row "fetch+print vs curl GET (median)" "$(median "$tmp/fetch.csv" quillet)" "$(median "$tmp/fetch.csv" curl)" 0.9
ratio_row "fetch+print vs curl GET (minimum)" "$(minimum "$tmp/fetch.csv" quillet)" "$(minimum "$tmp/fetch.csv" curl)" 0.9
difference_row "--version vs empty C++ (median)" "$(median "$tmp/version.csv" quillet)" "$(median "$tmp/version.csv" empty)" 1.5
difference_row "--version vs empty C++ (minimum)" "$(minimum "$tmp/version.csv" quillet)" "$(minimum "$tmp/version.csv" empty)" 1.5

if command -v valgrind >/dev/null; then
  instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
  }
  echo
  echo "== Instructions (callgrind, user space including the dynamic loader)"
  printf '%-40s %12s\n' "quillet-cli fetch ADDR print" "$(instructions "$cli" fetch "$address" print)"
  printf '%-40s %12s\n' "curl -0 -s ADDR/pdir.htm" "$(instructions curl -0 -s "$address/pdir.htm")"
  printf '%-40s %12s\n' "quillet-cli --version" "$(instructions "$cli" --version)"
  printf '%-40s %12s\n' "empty C++ program" "$(instructions "$tmp/empty")"
fi
