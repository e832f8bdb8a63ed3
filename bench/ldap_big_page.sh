#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An LDAP directory that answers a search with one page of 1,500,000 people and no paging
# cookie (tests/addressbook/ldap_page_server_main.cpp, on a free loopback port): quillet-cli's
# import reads the entries one at a time and abandons the search at its bound of 50,000
# entries. Prints the peak memory (/usr/bin/time -v; target: under 100 MB maximum resident set
# size) and the time, and exits non-zero when the target is missed.
#
#   bench/ldap_big_page.sh [--build-dir DIR] [--entries N]
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/bench entries=1500000
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build="$2" && shift 2 ;;
    --entries) entries="$2" && shift 2 ;;
    *) echo "usage: bench/ldap_big_page.sh [--build-dir DIR] [--entries N]" >&2 && exit 2 ;;
  esac
done
cli="$PWD/$build/src/cli/quillet-cli"
# Built with the tests (tests/addressbook) or with the benchmarks (bench).
server="$(find "$PWD/$build/tests/addressbook" "$PWD/$build/bench" -maxdepth 1 -type f \
  -name quillet-test-ldap-page 2>/dev/null | head -n 1 || true)"
for program in "$cli" "$server"; do
  [ -x "$program" ] || { echo "bench/ldap_big_page.sh: ${program:-quillet-test-ldap-page} is not built in $build" >&2; exit 1; }
done

tmp="$(mktemp -d)"
mkfifo "$tmp/in"
"$server" "$entries" <"$tmp/in" >"$tmp/url" &
pid=$!
exec 3>"$tmp/in" # the server serves until this ends
trap 'exec 3>&-; wait "$pid"; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [ -s "$tmp/url" ] && break; sleep 0.05; done
url="$(head -n 1 "$tmp/url")"
[ -n "$url" ] || { echo "bench/ldap_big_page.sh: the LDAP server did not start" >&2; exit 1; }

# The import fails at the bound, which is what is measured.
HOME="$tmp" XDG_CACHE_HOME="$tmp/cache" /usr/bin/time -v "$cli" import "$url" \
  >/dev/null 2>"$tmp/time" || true
grep -q "holds more than 50000 entries" "$tmp/time" ||
  { echo "bench/ldap_big_page.sh: the import did not stop at the bound:" >&2; cat "$tmp/time" >&2; exit 1; }
rss_kb="$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$tmp/time")"
elapsed="$(sed -n 's/^[[:space:]]*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$tmp/time")"
result="$(awk -v k="$rss_kb" 'BEGIN { print (k / 1024 < 100) ? "met" : "MISSED" }')"
echo "| one page without cookie      | max RSS (MB) | time    | result |"
echo "|------------------------------|--------------|---------|--------|"
awk -v k="$rss_kb" -v e="$elapsed" -v r="$result" -v n="$entries" \
  'BEGIN { printf "| %-28s | %12.1f | %7s | %-6s |\n", n " entries", k / 1024, e, r }'
[ "$result" = met ]
