#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reading hostile contacts files with quillet-cli's import: the time for files of 1 MiB (target:
# under 1 s each) and the peak memory for files of 8 MiB (target: under 100 MB maximum resident
# set size, /usr/bin/time -v). The files come from bench/hostile_contacts.py. Prints a table and
# exits non-zero when a target is missed.
#
#   bench/contacts_limits.sh [--build-dir DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/bench
if [ "${1:-}" = "--build-dir" ]; then build="$2"; fi
cli="$PWD/$build/src/cli/quillet-cli"
[ -x "$cli" ] || { echo "bench/contacts_limits.sh: $cli is not built" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
python3 bench/hostile_contacts.py "$tmp/1m" $((1 << 20))
python3 bench/hostile_contacts.py "$tmp/8m" $((8 << 20))

# Field of /usr/bin/time -v output for one import (the import of a file without any entry fails,
# which is fine here).
measure() {
  { /usr/bin/time -v "$cli" import "$1" 2>&1 >/dev/null || true; } |
    sed -n "s/^[[:space:]]*$2: //p"
}

missed=0
echo "| file                | 1 MiB: time (s) | 8 MiB: max RSS (MB) | result |"
echo "|---------------------|-----------------|---------------------|--------|"
for f in commas.csv lineends.vcf numbers.vcf params.vcf types.vcf rows.csv columns.csv wide.csv; do
  elapsed="$(measure "$tmp/1m/$f" 'Elapsed (wall clock) time (h:mm:ss or m:ss)')"
  seconds="$(awk -F: '{ print $(NF - 1) * 60 + $NF }' <<<"$elapsed")"
  rss_kb="$(measure "$tmp/8m/$f" 'Maximum resident set size (kbytes)')"
  result="$(awk -v s="$seconds" -v k="$rss_kb" 'BEGIN { print (s < 1 && k / 1024 < 100) ? "met" : "MISSED" }')"
  [ "$result" = met ] || missed=1
  awk -v f="$f" -v s="$seconds" -v k="$rss_kb" -v r="$result" \
    'BEGIN { printf "| %-19s | %15.2f | %19.1f | %-6s |\n", f, s, k / 1024, r }'
done
exit "$missed"
