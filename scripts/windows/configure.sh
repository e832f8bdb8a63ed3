#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures the "windows" preset. A build folder keeps the library paths it found in its CMake
# cache, so one configured against an earlier toolchain prefix (before a recipe changed) would go
# on linking that prefix's libraries: such a folder is started afresh.
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix="$(scripts/windows/toolchain.sh --prefix)"
cache=build/windows/CMakeCache.txt
if [ -f "$cache" ] && ! grep -qF "$prefix/" "$cache"; then
  echo "build/windows was configured with another Windows toolchain: starting it afresh" >&2
  rm -rf build/windows
fi
cmake --preset windows >/dev/null
