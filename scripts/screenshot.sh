#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes docs/screenshot-1366x768.png: the whole 1366 x 768 screen of an office laptop with a
# window manager (openbox), the window at its first start with a directory fetched from the
# simulated telephone. Uses the dev build; run from anywhere.
#
#   scripts/screenshot.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/dev}
out=$root/docs/screenshot-1366x768.png

# A first start: no remembered address, size or place.
home=$(mktemp -d "${TMPDIR:-/tmp}/quillet-shot.XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
# The telephone's directory is a copy: the sample in the source tree stays as it is.
cp "$root/tools/phone-sim/sample.qlf" "$home/phonebook.qlf"

HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb \
    "$root/tests/support/with_window_manager.sh" sh -eu -c '
    build=$1 sample=$2 out=$3
    "$build/tools/phone-sim/quillet-phone-sim" --port 0 --directory "$sample" >"$HOME/sim.out" &
    sim=$!
    "$build/src/app/quillet" &
    app=$!
    trap "kill $app $sim 2>/dev/null; wait" EXIT
    until grep -q "^Listening on http://" "$HOME/sim.out"; do sleep 0.05; done
    address=$(sed -n "s|^Listening on http://||p" "$HOME/sim.out")
    window=$(xdotool search --sync --onlyvisible --name "^Quillet SPA 922\$" | head -1)
    xdotool windowactivate --sync "$window"
    sleep 0.5
    # The address box has the focus at the start; Tab goes on to "Haal op van toestel".
    xdotool type --delay 20 "$address"
    xdotool key Tab space
    sleep 2
    import -window root "$out"
' sh "$build" "$home/phonebook.qlf" "$out"
echo "$out"
