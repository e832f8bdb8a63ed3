#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and runs the checks.
#
#   scripts/test.sh               every check: formatting, the test suite in the debug build and
#                                 again under AddressSanitizer and UndefinedBehaviorSanitizer,
#                                 and a short run of each fuzz target
#   scripts/test.sh CTEST_ARGS    only the debug build and `ctest --preset dev CTEST_ARGS`
#                                 (for example `scripts/test.sh -R cli`)
set -euo pipefail
cd "$(dirname "$0")/.."

# Every tracked C++ file is formatted as .clang-format says.
check_format() {
  echo "== clang-format" >&2
  git ls-files -z '*.cpp' '*.hpp' | xargs -0 clang-format --dry-run --Werror
}

# Builds PRESET and runs its tests with HOME pointed at a new empty folder; fails when the tests
# fail or leave anything in that folder (they keep to their own folders in the build tree).
build_and_test() {
  local preset="$1"
  shift
  echo "== $preset: build and test" >&2
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  local home log status=0
  home="$(mktemp -d)"
  log="build/$preset/ctest.log"
  HOME="$home" ctest --preset "$preset" --output-log "$log" "$@" || status=$?
  # LeakSanitizer's own tracer, which stops the threads for the leak check at a test's exit, now
  # and then crashes ("Tracer caught signal"): a known fault of the sanitizer runtime, not a leak
  # and not a failed test. Only then are the failed tests run once more, and must pass.
  if [ "$status" -ne 0 ] && grep -q "^Tracer caught signal" "$log"; then
    echo "== $preset: the leak checker's tracer crashed; the failed tests once more" >&2
    status=0
    HOME="$home" ctest --preset "$preset" --rerun-failed "$@" || status=$?
  fi
  if [ -n "$(ls -A "$home")" ]; then
    echo "tests wrote into HOME:" >&2
    find "$home" -mindepth 1 >&2
    status=1
  fi
  rm -rf "$home"
  return "$status"
}

# Fuzz targets (clang, ASan + UBSan): a short run of each from its seed corpus.
run_fuzzers() {
  echo "== fuzz" >&2
  cmake --preset fuzz
  cmake --build --preset fuzz
  fuzz/run.sh 20
}

scripts/deps.sh

if [ $# -gt 0 ]; then
  build_and_test dev "$@"
  exit
fi

check_format
build_and_test dev
build_and_test asan
run_fuzzers

# The Debian package: lint, validators, install, try, remove.
scripts/package-check.sh
