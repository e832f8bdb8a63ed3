#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command against a real Secret Service of its own: a private D-Bus session with
# gnome-keyring-daemon, unlocked with a test password, its keyring files in a temporary home
# that is removed afterwards. The daemon leaves when its session bus goes away.
#
#   with_keyring.sh COMMAND [ARG...]
set -eu

home=$(mktemp -d "${TMPDIR:-/tmp}/quillet-keyring.XXXXXX")
trap 'rm -rf "$home" 2>/dev/null || { sleep 0.2; rm -rf "$home"; }' EXIT INT TERM
mkdir -m 700 "$home/run"

status=0
env HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run" QUILLET_TEST_KEYRING=1 \
    dbus-run-session -- sh -c '
      printf %s testpw | gnome-keyring-daemon --unlock --components=secrets >/dev/null
      # The daemon takes its bus name shortly after it detaches; wait for it (at most 5 s).
      i=0
      until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
          org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
          grep -q "boolean true"; do
        i=$((i + 1))
        [ "$i" -le 100 ] || { echo "with_keyring.sh: the keyring did not start" >&2; exit 1; }
        sleep 0.05
      done
      exec "$@"' sh "$@" || status=$?
exit "$status"
