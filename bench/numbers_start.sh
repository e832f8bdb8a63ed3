#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the number profile costs:
# - its first use in a process (the numbers module, libphonenumber and its metadata loaded):
#   `quillet-cli --region NL print` against `quillet-cli print`, timed with hyperfine;
# - an import of 10,000 contacts with three numbers each, with the profile against without it
#   (quillet_numbers_bench, Google Benchmark; aim: within 1.5x);
# - that a run without a profile does not load it: the libraries `quillet-cli --version` and
#   `quillet-cli print` load (bench/cli_start.sh times --version against an empty program).
#
#   bench/numbers_start.sh [--build-dir DIR] [--runs N]    (bench/run.sh runs it too)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/bench
runs=200
. bench/options.sh
bench_options "$@"

cli="$PWD/$build/src/cli/quillet-cli"
bench="$PWD/$build/bench/quillet_numbers_bench"
for tool in hyperfine "$cli" "$bench"; do
  command -v "$tool" >/dev/null || { echo "bench/numbers_start.sh: $tool is missing" >&2; exit 1; }
done

echo "== Libraries loaded"
for args in "--version" "print" "--region NL print"; do
  # shellcheck disable=SC2086
  loaded="$(LD_DEBUG=files "$cli" $args 2>&1 >/dev/null |
    sed -n 's/.*file=\([^ ]*\) .*generating link map.*/\1/p' | sort -u)"
  printf '%-28s %2d libraries%s\n' "quillet-cli $args" "$(wc -l <<<"$loaded")" \
    "$(grep -q phonenumber <<<"$loaded" && echo ", libphonenumber among them" || true)"
done

echo
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
hyperfine --style basic -N --warmup 20 --runs "$runs" --export-csv "$tmp/first.csv" \
  -n profile "$cli --region NL print" \
  -n plain "$cli print"
median() { awk -F, -v n="$2" '$1 == n { print $4 }' "$1"; }
minimum() { awk -F, -v n="$2" '$1 == n { print $7 }' "$1"; }
awk -v pm="$(median "$tmp/first.csv" profile)" -v qm="$(median "$tmp/first.csv" plain)" \
  -v pn="$(minimum "$tmp/first.csv" profile)" -v qn="$(minimum "$tmp/first.csv" plain)" 'BEGIN {
  printf "first use of the number profile: %+.2f ms (median), %+.2f ms (minimum)\n",
    (pm - qm) * 1000, (pn - qn) * 1000 }'

echo
"$bench" --benchmark_min_time=0.5 --benchmark_format=console | tee "$tmp/import.txt"
awk '$1 == "BM_ImportWithoutProfile" { without = $2 } $1 == "BM_ImportWithProfile" { with = $2 }
  END { printf "\nimport of 10,000 contacts x 3 numbers: %.2fx with the profile (aim: <= 1.5x): %s\n",
    with / without, (with / without <= 1.5 ? "met" : "MISSED") }' "$tmp/import.txt"
