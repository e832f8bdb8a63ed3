#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Importing vCard exports with a photo in every card (bench/photo_contacts.py) with quillet-cli:
# the time and the peak memory (maximum resident set size, /usr/bin/time -v) for exports of
# 50, 100 and 200 MiB, and of 1 GiB with --large. Targets: time linear in the size, peak memory
# the same for every size (the photos are left out as the file is read).
#
#   bench/contacts_photos.sh [--build-dir DIR] [--large]
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/bench
sizes="50 100 200"
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build="$2"; shift 2 ;;
    --large) sizes="$sizes 1024"; shift ;;
    *) echo "usage: bench/contacts_photos.sh [--build-dir DIR] [--large]" >&2; exit 2 ;;
  esac
done
cli="$PWD/$build/src/cli/quillet-cli"
[ -x "$cli" ] || { echo "bench/contacts_photos.sh: $cli is not built" >&2; exit 1; }

# On disk, not in memory: the files are large.
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

echo "| export   | contacts | time (s) | s per 100 MiB | max RSS (MB) |"
echo "|----------|----------|----------|---------------|--------------|"
for mib in $sizes; do
  file="$tmp/export-$mib.vcf"
  contacts=$(python3 bench/photo_contacts.py "$file" "$mib" | sed -n 's/.*: \([0-9]*\) contacts.*/\1/p')
  # A first read brings the file into the page cache; the second is measured.
  "$cli" import "$file" >/dev/null 2>&1 || true
  report=$({ /usr/bin/time -v "$cli" import "$file" 2>&1 >/dev/null || true; })
  grep -q "nummers uit\|numbers from\|contacts" <<<"$report" || { echo "$report" >&2; }
  elapsed=$(sed -n 's/^[[:space:]]*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' <<<"$report")
  seconds=$(awk -F: '{ print $(NF - 1) * 60 + $NF }' <<<"$elapsed")
  rss_kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' <<<"$report")
  awk -v m="$mib" -v c="$contacts" -v s="$seconds" -v k="$rss_kb" 'BEGIN {
    printf "| %4d MiB | %8d | %8.2f | %13.2f | %12.1f |\n", m, c, s, s * 100 / m, k / 1024 }'
  rm -f "$file"
done
