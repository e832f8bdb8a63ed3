#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An import from a CardDAV address book of 5,000 cards on a local Radicale: the first run (no
# cache: every card fetched) against a second run after one card changed (the sync token: only
# that card fetched). Targets: the second run moves under 5 % of the first run's bytes and takes
# under a fifth of its time. Bytes are what quillet-cli logs ("N requests, M bytes": heads and
# bodies both ways); times are hyperfine medians, the cache put back before every run.
# Beside it, vdirsyncer's first sync of the same book into an empty folder: the bytes both
# clients move through a counting relay (bench/byte_counter.py), and the times. Targets: the
# first import moves no more bytes than vdirsyncer's first sync and takes under 0.3x its time.
#
#   bench/addressbook.sh [--build-dir DIR] [--runs N]     (bench/run.sh runs it too)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/bench
runs=10
cards=5000
. bench/options.sh
bench_options "$@"
cli="$PWD/$build/src/cli/quillet-cli"
for tool in hyperfine radicale htpasswd curl python3 vdirsyncer "$cli"; do
  command -v "$tool" >/dev/null || { echo "bench/addressbook.sh: $tool is missing" >&2; exit 1; }
done

tmp="$(mktemp -d)"
server_pid=""
relay_pid=""
cleanup() {
  for pid in "$server_pid" "$relay_pid"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  done
  rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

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
card() {  # uid, name, number
  printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%s\r\nFN:%s\r\nN:%s;;;;\r\nTEL;TYPE=WORK:%s\r\nTEL;TYPE=CELL:06 %s\r\nEMAIL:%s@example.org\r\nEND:VCARD\r\n' "$1" "$2" "$2" "$3" "$3" "$1"
}
# The book is laid out in Radicale's own storage before it starts (a PUT per card takes Radicale
# many minutes for 5,000); the change later goes through a client's PUT.
storage="$tmp/collections/collection-root/alice/book"
mkdir -p "$storage"
printf '{"tag": "VADDRESSBOOK"}' >"$storage/.Radicale.props"
for i in $(seq -w 1 "$cards"); do card "c$i" "Contact $i" "020 555 $i" >"$storage/c$i.vcf"; done

HOME="$tmp" radicale --config "$tmp/config" >"$tmp/radicale.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$port/" && break; sleep 0.1; done
book="http://127.0.0.1:$port/alice/book/"
# Radicale indexes a book on its first read; that is the server's start, not the import.
curl -s -f -o /dev/null -u alice:secret -X PROPFIND -H "Depth: 1" "$book"

export XDG_CACHE_HOME="$tmp/cache" QUILLET_ADDRESSBOOK_PASSWORD=secret
url="http://alice@127.0.0.1:$port/"
"$cli" import "$url" 2>"$tmp/first.log" || { cat "$tmp/first.log" >&2; exit 1; }
cp -r "$tmp/cache" "$tmp/cache-after-first"
card c0001 "Contact 0001 (changed)" "020 555 9999" >"$tmp/changed.vcf"
curl -s -f -o /dev/null -u alice:secret -T "$tmp/changed.vcf" -H "Content-Type: text/vcard" \
  "${book}c0001.vcf"
"$cli" import "$url" 2>"$tmp/second.log" || { cat "$tmp/second.log" >&2; exit 1; }
# The server's own share of a second run: its sync report with the first run's token, alone.
token=$(grep -ao 'http://radicale.org/ns/sync/[0-9a-f]*' "$tmp/cache-after-first"/quillet/*.cache)
sync_body="<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>$token</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></d:sync-collection>"
curl -s -o /dev/null -u alice:secret -X REPORT -H "Depth: 0" --data "$sync_body" \
  -w "server's sync report alone: %{time_total} s\n" "$book"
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

# vdirsyncer's first sync of the same book into an empty folder, and quillet-cli's first import,
# both through the counting relay.
cat >"$tmp/vdirsyncer.conf" <<CONFIG
[general]
status_path = "$tmp/vdirsyncer-status/"
[pair book]
a = "server"
b = "folder"
collections = null
[storage server]
type = "carddav"
url = "$book"
username = "alice"
password = "secret"
[storage folder]
type = "filesystem"
path = "$tmp/vdirsyncer-cards/"
fileext = ".vcf"
CONFIG
vdirsyncer_fresh() { rm -rf "$tmp/vdirsyncer-status" "$tmp/vdirsyncer-cards"; mkdir -p "$tmp/vdirsyncer-cards"; }
vdirsyncer_sync() { vdirsyncer --config "$1" discover >/dev/null 2>&1 && vdirsyncer --config "$1" sync >/dev/null 2>&1; }
relayed() {  # CLIENT: the bytes the client's first run moves through a new relay
  rm -f "$tmp/relay.out" "$tmp/relay.total"
  python3 bench/byte_counter.py "$port" "$tmp/relay.total" >"$tmp/relay.out" &
  relay_pid=$!
  for _ in $(seq 100); do grep -q '^port ' "$tmp/relay.out" 2>/dev/null && break; sleep 0.05; done
  local relay_port
  relay_port=$(sed -n 's/^port //p' "$tmp/relay.out")
  if [ "$1" = vdirsyncer ]; then
    sed "s#127.0.0.1:$port#127.0.0.1:$relay_port#" "$tmp/vdirsyncer.conf" >"$tmp/relayed.conf"
    vdirsyncer_fresh
    vdirsyncer_sync "$tmp/relayed.conf"
  else
    rm -rf "$tmp/cache"
    "$cli" --quiet import "http://alice@127.0.0.1:$relay_port/" >/dev/null
  fi
  kill "$relay_pid"; wait "$relay_pid" 2>/dev/null || true
  relay_pid=""
  cat "$tmp/relay.total"
}
vdirsyncer_fresh
vdirsyncer_sync "$tmp/vdirsyncer.conf" || { echo "bench/addressbook.sh: vdirsyncer failed" >&2; exit 1; }
echo "vdirsyncer synced $(find "$tmp/vdirsyncer-cards" -name '*.vcf' | wc -l) cards"
read -r quillet_wire quillet_up quillet_down <<<"$(relayed quillet)"
read -r vdirsyncer_wire vdirsyncer_up vdirsyncer_down <<<"$(relayed vdirsyncer)"
echo "through the relay: quillet-cli sent $quillet_up and received $quillet_down bytes," \
  "vdirsyncer sent $vdirsyncer_up and received $vdirsyncer_down"
hyperfine --style basic --runs "$runs" --export-csv "$tmp/vdirsyncer.csv" \
  -n quillet --prepare "rm -rf '$tmp/cache'" "'$cli' --quiet import '$url'" \
  -n vdirsyncer --prepare "rm -rf '$tmp/vdirsyncer-status' '$tmp/vdirsyncer-cards' && mkdir -p '$tmp/vdirsyncer-cards'" \
  "vdirsyncer --config '$tmp/vdirsyncer.conf' discover >/dev/null 2>&1 && vdirsyncer --config '$tmp/vdirsyncer.conf' sync >/dev/null 2>&1"
quillet_time=$(median "$tmp/vdirsyncer.csv" quillet)
vdirsyncer_time=$(median "$tmp/vdirsyncer.csv" vdirsyncer)
echo
echo "| first run against vdirsyncer's first sync |   quillet    |  vdirsyncer  | ratio  | target  | result |"
echo "|-------------------------------------------|--------------|--------------|--------|---------|--------|"
awk -v a="$quillet_wire" -v b="$vdirsyncer_wire" 'BEGIN {
  r = a / b; printf "| %-41s | %9.1f kB | %9.1f kB | %5.2fx | <= 1x   | %-6s |\n",
  "bytes through the relay (both ways)", a / 1000, b / 1000, r, (r <= 1 ? "met" : "MISSED") }'
awk -v a="$quillet_time" -v b="$vdirsyncer_time" 'BEGIN {
  r = a / b; printf "| %-41s | %9.1f ms | %9.1f ms | %5.3fx | < 0.3x  | %-6s |\n",
  "time", a * 1000, b * 1000, r, (r < 0.3 ? "met" : "MISSED") }'
