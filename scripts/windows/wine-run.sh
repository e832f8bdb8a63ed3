#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under Wine: the emulator through which CMake and ctest start the
# programs of the "windows" preset. The Wine prefix is $WINEPREFIX when set (the test run makes
# a fresh one), else build/windows/wine-prefix; a new prefix is set up once, under a lock, so
# that tests started side by side share it.
set -euo pipefail
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${WINEPREFIX:-}" ]; then
  WINEPREFIX="$(cd "$(dirname "$0")/../.." && pwd)/build/windows/wine-prefix"
fi
export WINEPREFIX
mkdir -p "$WINEPREFIX"
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1
    wineserver -w
    "$(dirname "$0")/prefix-fonts.sh"
  fi
) 9>"$WINEPREFIX.lock"
exec wine "$@"
