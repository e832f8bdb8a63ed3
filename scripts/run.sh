#!/usr/bin/env bash
# Installs what is missing, builds a release and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset release
cmake --build --preset release

exec build/release/src/app/quillet
