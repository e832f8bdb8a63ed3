#!/usr/bin/env bash
# Installs what is missing, builds the debug configuration and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset dev
cmake --build --preset dev
ctest --preset dev "$@"

# Fuzz targets (clang, ASan + UBSan): a short run of each from its seed corpus.
cmake --preset fuzz
cmake --build --preset fuzz
fuzz/run.sh 20

# The Debian package: lint, validators, install, try, remove (whole runs only).
if [ $# -eq 0 ]; then scripts/package-check.sh; fi
