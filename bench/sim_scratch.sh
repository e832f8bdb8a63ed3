# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts: a scratch folder that goes away on exit, and the simulated
# telephone in the background, stopped on exit.
#
#   scratch_and_sim NAME   sets tmp (a new folder, in memory when /dev/shm can be written) and
#                          XDG_DATA_HOME inside it
#   start_sim ARGS...      starts "$sim" ARGS... --port 0 and sets sim_pid and address
#   start_sim_group N ARGS...
#                          starts N telephones ("$sim" --port 0 --count N ARGS...), sets
#                          sim_pid and writes their addresses to "$tmp/phones.txt"

tmp=""
sim_pid=""
scratch_cleanup() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
  [ -z "$tmp" ] || rm -rf "$tmp"
}

scratch_and_sim() {
  local root=/tmp
  [ -d /dev/shm ] && [ -w /dev/shm ] && root=/dev/shm
  tmp="$(mktemp -d "$root/$1.XXXXXX")"
  # The history every push keeps stays in the scratch folder, not in the user's own.
  export XDG_DATA_HOME="$tmp/data"
  trap scratch_cleanup EXIT
}

start_sim() {
  "$sim" --port 0 "$@" >"$tmp/sim.out" 2>"$tmp/sim.err" &
  sim_pid=$!
  for _ in $(seq 100); do
    grep -q '^Listening on ' "$tmp/sim.out" 2>/dev/null && break
    sleep 0.05
  done
  address="$(sed -n 's#^Listening on http://##p' "$tmp/sim.out")"
  [ -n "$address" ] || { echo "$0: the simulated telephone did not start" >&2; exit 1; }
}

start_sim_group() {
  local count="$1"
  shift
  "$sim" --port 0 --count "$count" "$@" >"$tmp/sim.out" 2>"$tmp/sim.err" &
  sim_pid=$!
  for _ in $(seq 200); do
    [ "$(grep -c '^Listening on ' "$tmp/sim.out" 2>/dev/null)" = "$count" ] && break
    sleep 0.05
  done
  sed -n 's#^Listening on http://##p' "$tmp/sim.out" >"$tmp/phones.txt"
  [ "$(wc -l <"$tmp/phones.txt")" = "$count" ] ||
    { echo "$0: the simulated telephones did not start" >&2; exit 1; }
}
