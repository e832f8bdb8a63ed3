#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The safety net's two costs:
# - scan: 127.0.0.0/24 with 3 simulated telephones on it (127.0.0.2, .7, .200), the default 64
#   addresses at once; the other 253 addresses refuse at once on loopback.
# - --only-changed: a push of the same 100-entry directory to 100 simulated telephones that hold
#   it already, with and without the option (16 at once). With it each telephone is only read.
#   Target: well under half the time of the plain push.
#
#   bench/safety_net.sh [--build-dir DIR] [--runs N]     (bench/run.sh runs it too)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/bench
runs=10
. bench/options.sh
bench_options "$@"

phones=100
jobs=16
cli="$PWD/$build/src/cli/quillet-cli"
sim="$PWD/$build/tools/phone-sim/quillet-phone-sim"
directory="$PWD/bench/data/directory.qlf"
for tool in hyperfine "$cli" "$sim"; do
  command -v "$tool" >/dev/null || { echo "bench/safety_net.sh: $tool is missing" >&2; exit 1; }
done

tmp="$(mktemp -d)"
# The history every push keeps stays in the scratch folder, not in the user's own.
export XDG_DATA_HOME="$tmp/data"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

# Starts a simulator with args; waits until it has announced n addresses into out.
start() {
  local out="$1" n="$2"; shift 2
  "$sim" "$@" >"$out" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 200); do
    [ "$(grep -c '^Listening on ' "$out" 2>/dev/null)" = "$n" ] && return 0
    sleep 0.05
  done
  echo "bench/safety_net.sh: the simulated telephone did not start ($*)" >&2
  exit 1
}

start "$tmp/scan1.out" 1 --port 0 --bind 127.0.0.2
port="$(sed -n 's#^Listening on http://127.0.0.2:##p' "$tmp/scan1.out")"
start "$tmp/scan2.out" 1 --port "$port" --bind 127.0.0.7
start "$tmp/scan3.out" 1 --port "$port" --bind 127.0.0.200
found="$("$cli" --port "$port" scan 127.0.0.0/24 2>/dev/null | wc -l)"
[ "$found" = 3 ] || { echo "bench/safety_net.sh: scan found $found telephones, not 3" >&2; exit 1; }

echo "== scan 127.0.0.0/24 (256 addresses, 3 telephones)"
hyperfine --style basic --warmup 1 --runs "$runs" \
  -n scan "$cli --port $port scan 127.0.0.0/24"

start "$tmp/many.out" "$phones" --port 0 --count "$phones"
sed -n 's#^Listening on http://##p' "$tmp/many.out" >"$tmp/phones.txt"
"$cli" --quiet --jobs "$jobs" load "$directory" push "@$tmp/phones.txt" 2>/dev/null

echo
echo "== push to $phones telephones that hold the directory already, --jobs $jobs"
hyperfine --style basic --warmup 1 --runs "$runs" --export-csv "$tmp/push.csv" \
  -n plain "$cli --quiet --jobs $jobs load $directory push @$tmp/phones.txt" \
  -n only-changed "$cli --quiet --jobs $jobs --only-changed load $directory push @$tmp/phones.txt"
awk -F, '$1 == "plain" { plain = $4 } $1 == "only-changed" { only = $4 } END {
  printf "plain push %.0f ms, --only-changed %.0f ms: %.2fx (target well under 0.5x: %s)\n",
    plain * 1000, only * 1000, only / plain, (only / plain < 0.5 ? "met" : "MISSED")
}' "$tmp/push.csv"
