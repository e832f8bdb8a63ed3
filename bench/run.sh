#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the "bench" preset, runs the core benchmarks, times the command-line tool against curl
# and the window program's start against a bare Qt window with hyperfine (the simulated
# telephone on loopback), measures peak memory, and prints a table with the ratios; then a push
# to 100 slow telephones at once (bench/many_phones.sh), quillet-cli's start against an empty
# C++ program (bench/cli_start.sh), the scan and --only-changed figures (bench/safety_net.sh),
# the window's event loop during a slow fetch (bench/window_transfer.sh) and contacts exports
# with photos (bench/contacts_photos.sh).
#
#   bench/run.sh [--build-dir DIR] [--runs N] [--no-build]
#
# Times are hyperfine medians; memory is the median of five maximum resident set sizes.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/bench
runs=40
do_build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --no-build) do_build=0; shift ;;
    *) echo "usage: bench/run.sh [--build-dir DIR] [--runs N] [--no-build]" >&2; exit 2 ;;
  esac
done

if [ "$do_build" = 1 ]; then
  scripts/deps.sh
  cmake --preset bench -B "$build" >/dev/null
  cmake --build "$build" --target quillet_bench quillet_contacts_bench quillet_window_bench \
    quillet-bench-formbody quillet-bench-window-transfer \
    quillet-bench-window quillet-bench-bare-window quillet-bench-bare-window-curl quillet-cli \
    quillet-phone-sim quillet-test-ldap-page quillet_numbers_bench
fi
for tool in hyperfine curl /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench/run.sh: $tool is missing (scripts/deps.sh)" >&2; exit 1; }
done

cli="$PWD/$build/src/cli/quillet-cli"
sim="$PWD/$build/tools/phone-sim/quillet-phone-sim"
window="$PWD/$build/bench/quillet-bench-window"
bare="$PWD/$build/bench/quillet-bench-bare-window"
bare_curl="$PWD/$build/bench/quillet-bench-bare-window-curl"
directory="$PWD/bench/data/directory.qlf"

# Scratch space in memory when there is some, so that the telephone's saves do not wait on a disk.
. bench/sim_scratch.sh
scratch_and_sim quillet-bench

echo "== Core benchmarks (Google Benchmark)"
"$build/bench/quillet_bench" --benchmark_min_time=0.3
echo
echo "== Contacts import (5,000 vCards)"
"$build/bench/quillet_contacts_bench" --benchmark_min_time=0.3
if [ -x "$build/bench/quillet_window_bench" ]; then
  echo
  echo "== The sort in the window (offscreen, one repaint at its end), the core's sort, one repaint"
  QT_QPA_PLATFORM=offscreen "$build/bench/quillet_window_bench" 2>/dev/null
fi

echo
echo "== Whole-process comparisons (hyperfine, $runs runs each)"
cp "$directory" "$tmp/phone.qlf"
start_sim --directory "$tmp/phone.qlf"

# The post a plain client would send for the same push: the same form body to the same form.
curl -0 -s "$address/pdir.htm" >"$tmp/page.htm"
"$build/bench/quillet-bench-formbody" "$tmp/page.htm" "$directory" >"$tmp/body.txt"
"$cli" fetch "$address" print >/dev/null 2>&1 || { echo "bench/run.sh: the fetch fails" >&2; exit 1; }
"$cli" load "$directory" push "$address" >/dev/null 2>&1 || { echo "bench/run.sh: the push fails" >&2; exit 1; }

hyperfine --style basic --warmup 5 --runs "$runs" --export-csv "$tmp/fetch.csv" \
  -n quillet "$cli fetch $address print" \
  -n curl "curl -0 -s $address/pdir.htm"
hyperfine --style basic --warmup 5 --runs "$runs" --export-csv "$tmp/push.csv" \
  -n quillet "$cli load $directory push $address" \
  -n curl "curl -0 -s -o /dev/null $address/pdir.htm && curl -0 -s -o /dev/null --data-binary @$tmp/body.txt $address/pdir.spa"

have_window=0
if [ -x "$window" ] && [ -x "$bare" ] && [ -x "$bare_curl" ]; then
  have_window=1
  # The window's settings store goes to the scratch folder, not the user's.
  export QT_QPA_PLATFORM=offscreen HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config"
  mkdir -p "$XDG_CONFIG_HOME"
  hyperfine --style basic --warmup 3 --runs "$runs" --export-csv "$tmp/start.csv" \
    -n quillet "$window" -n bare "$bare" -n bare+libcurl "$bare_curl"
  for exe in "$window" "$bare" "$bare_curl"; do
    for _ in 1 2 3 4 5; do /usr/bin/time -f %M "$exe" 2>&1 >/dev/null | tail -1; done |
      sort -n | sed -n 3p >"$tmp/$(basename "$exe").rss"
  done
fi

# Median (seconds) of a named command in a hyperfine CSV.
median() { awk -F, -v n="$2" '$1 == n { print $4 }' "$1"; }

row() {  # name, quillet value, reference value, unit scale, unit, target
  awk -v name="$1" -v q="$2" -v r="$3" -v s="$4" -v u="$5" -v t="$6" 'BEGIN {
    ratio = q / r
    printf "| %-38s | %9.2f %-2s | %9.2f %-2s | %5.2fx | <= %.1fx | %-4s |\n",
      name, q * s, u, r * s, u, ratio, t, (ratio <= t ? "met" : "MISSED")
  }'
}

echo
echo "== Summary"
echo
echo "| comparison                             |   quillet    |  reference   | ratio  | target  | result |"
echo "|----------------------------------------|--------------|--------------|--------|---------|--------|"
row "fetch+print vs curl GET" "$(median "$tmp/fetch.csv" quillet)" "$(median "$tmp/fetch.csv" curl)" 1000 ms 0.9
row "load+push vs curl GET + curl POST" "$(median "$tmp/push.csv" quillet)" "$(median "$tmp/push.csv" curl)" 1000 ms 1.0
if [ "$have_window" = 1 ]; then
  row "window start to first frame vs bare" "$(median "$tmp/start.csv" quillet)" "$(median "$tmp/start.csv" bare)" 1000 ms 1.3
  row "window peak memory (max RSS) vs bare" "$(cat "$tmp/quillet-bench-window.rss")" "$(cat "$tmp/quillet-bench-bare-window.rss")" 0.0009765625 MB 1.3
  # Not targets: the same two against a bare window that also loads libcurl, as the program does.
  row "(start vs bare linked to libcurl)" "$(median "$tmp/start.csv" quillet)" "$(median "$tmp/start.csv" bare+libcurl)" 1000 ms 1.3
  row "(memory vs bare linked to libcurl)" "$(cat "$tmp/quillet-bench-window.rss")" "$(cat "$tmp/quillet-bench-bare-window-curl.rss")" 0.0009765625 MB 1.3
else
  echo "| window start and memory            | not built (no Qt)                                        |"
fi

echo
echo "== Hostile contacts files: time for 1 MiB, peak memory for 8 MiB"
bench/contacts_limits.sh --build-dir "$build" || true

echo
echo "== An LDAP directory's one huge page: peak memory"
bench/ldap_big_page.sh --build-dir "$build" || true

echo
bench/many_phones.sh --build-dir "$build"
echo
echo "== quillet-cli's start"
bench/cli_start.sh --build-dir "$build"
echo
echo "== The number profile"
bench/numbers_start.sh --build-dir "$build"
echo
bench/safety_net.sh --build-dir "$build"
echo
bench/window_transfer.sh --build-dir "$build" || true
echo
echo "== Contacts exports with a photo in every card"
bench/contacts_photos.sh --build-dir "$build"
