#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the release configuration and the Debian package from it; prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh >&2
cmake --preset release >&2
cmake --build --preset release >&2
(cd build/release && cpack -G DEB >&2)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
echo "build/release/quillet_${version}_$(dpkg --print-architecture).deb"
