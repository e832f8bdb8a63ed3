#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An import from a CardDAV address book of 5,000 cards on a local Radicale: the first run (no
# cache: every card fetched) against a second run after one card changed (the sync token: only
# that card fetched). Targets: the second run moves under 5 % of the first run's bytes and takes
# under a fifth of its time. Bytes are what quillet-cli logs ("N requests, M bytes": heads and
# bodies both ways); times are hyperfine medians, the cache put back before every run.
#
#   bench/addressbook.sh [--build-dir DIR] [--runs N]     (bench/run.sh runs it too)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/bench
runs=10
cards=5000
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    *) echo "usage: bench/addressbook.sh [--build-dir DIR] [--runs N]" >&2; exit 2 ;;
  esac
done
cli="$PWD/$build/src/cli/quillet-cli"
for tool in hyperfine radicale htpasswd curl python3 "$cli"; do
  command -v "$tool" >/dev/null || { echo "bench/addressbook.sh: $tool is missing" >&2; exit 1; }
done

tmp="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
htpasswd -b -c -m "$tmp/users" alice secret 2>/dev/null
cat >"$tmp/config" <<CONFIG
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $tmp/users
htpasswd_encryption = md5
[storage]
filesystem_folder = $tmp/collections
[rights]
type = owner_only
[web]
type = none
[logging]
level = warning
CONFIG
HOME="$tmp" radicale --config "$tmp/config" >"$tmp/radicale.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$port/" && break; sleep 0.1; done

book="http://127.0.0.1:$port/alice/book/"
curl -s -f -o /dev/null -u alice:secret -X MKCOL "$book" --data '<?xml version="1.0"?><mkcol xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav"><set><prop><resourcetype><collection/><C:addressbook/></resourcetype></prop></set></mkcol>'
card() {  # uid, name, number
  printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%s\r\nFN:%s\r\nN:%s;;;;\r\nTEL;TYPE=WORK:%s\r\nTEL;TYPE=CELL:06 %s\r\nEMAIL:%s@example.org\r\nEND:VCARD\r\n' "$1" "$2" "$2" "$3" "$3" "$1"
}
# One PUT per card, 8 at a time: how a client fills a book.
for i in $(seq -w 1 "$cards"); do card "c$i" "Contact $i" "020 555 $i" >"$tmp/c$i.vcf"; done
ls "$tmp"/c*.vcf | xargs -P 8 -n 50 sh -c 'for f; do curl -s -f -o /dev/null -u alice:secret -T "$f" -H "Content-Type: text/vcard" "'"$book"'$(basename "$f")"; done' sh

export XDG_CACHE_HOME="$tmp/cache" QUILLET_ADDRESSBOOK_PASSWORD=secret
url="http://alice@127.0.0.1:$port/"
"$cli" import "$url" 2>"$tmp/first.log"
cp -r "$tmp/cache" "$tmp/cache-after-first"
card c0001 "Contact 0001 (changed)" "020 555 9999" |
  curl -s -f -o /dev/null -u alice:secret -T - -H "Content-Type: text/vcard" "${book}c0001.vcf"
"$cli" import "$url" 2>"$tmp/second.log"
grep -E "cards;|requests" "$tmp/first.log" "$tmp/second.log" | sed "s#$tmp/##"

hyperfine --style basic --runs "$runs" --export-csv "$tmp/times.csv" \
  -n first --prepare "rm -rf '$tmp/cache'" "'$cli' --quiet import '$url'" \
  -n second --prepare "rm -rf '$tmp/cache' && cp -r '$tmp/cache-after-first' '$tmp/cache'" \
  "'$cli' --quiet import '$url'"

bytes() { sed -n 's/.*requests, \([0-9]*\) bytes.*/\1/p' "$1"; }
median() { awk -F, -v n="$2" '$1 == n { print $4 }' "$1"; }
first_bytes=$(bytes "$tmp/first.log")
second_bytes=$(bytes "$tmp/second.log")
first_time=$(median "$tmp/times.csv" first)
second_time=$(median "$tmp/times.csv" second)
echo
echo "| $cards cards on Radicale               |   first run  |  second run  | ratio  | target  | result |"
echo "|----------------------------------------|--------------|--------------|--------|---------|--------|"
awk -v a="$first_bytes" -v b="$second_bytes" 'BEGIN {
  r = b / a; printf "| %-38s | %9.1f kB | %9.1f kB | %5.2f%% | < 5%%    | %-6s |\n",
  "bytes moved (one card changed)", a / 1000, b / 1000, r * 100, (r < 0.05 ? "met" : "MISSED") }'
awk -v a="$first_time" -v b="$second_time" 'BEGIN {
  r = b / a; printf "| %-38s | %9.1f ms | %9.1f ms | %5.3fx | < 0.2x  | %-6s |\n",
  "time (one card changed)", a * 1000, b * 1000, r, (r < 0.2 ? "met" : "MISSED") }'
