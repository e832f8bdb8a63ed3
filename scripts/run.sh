#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds a release and starts the program beside a simulated
# telephone on 127.0.0.1:8922 (its address is in the address box on a first start, and printed);
# the telephone stops when the program ends.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset release
cmake --build --preset release

# The telephone keeps its directory in a copy beside the program, so edits written to it
# survive a restart and the sample in the source tree stays as it is.
sim=build/release/tools/phone-sim/quillet-phone-sim
directory=build/release/tools/phone-sim/phonebook.qlf
if [ ! -e "$directory" ]; then
  cp tools/phone-sim/sample.qlf "$directory"
fi

"$sim" --bind 127.0.0.1 --port 8922 --directory "$directory" &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null || true' EXIT
# Give the telephone a moment to listen before the program can ask it for anything.
for _ in $(seq 50); do
  if (exec 3<>/dev/tcp/127.0.0.1/8922) 2>/dev/null; then break; fi
  sleep 0.1
done

# A first start finds the telephone's address in its address box already.
scripts/first-start-address.sh "${XDG_CONFIG_HOME:-$HOME/.config}/Quillet" 127.0.0.1:8922
echo "Simulated telephone on 127.0.0.1:8922: type that address into \"Toestel IP\"."
build/release/src/app/quillet
