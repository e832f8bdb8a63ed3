#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and runs the checks.
#
#   scripts/test.sh               every check: formatting, the test suite in the debug build and
#                                 again under AddressSanitizer and UndefinedBehaviorSanitizer,
#                                 a short run of each fuzz target, the Debian package, and the
#                                 Windows build under Wine (scripts/windows/test.sh); the
#                                 Windows toolchain is built first when it is missing, except
#                                 under CI (CI=true), which then skips the Windows steps and
#                                 says so on the last line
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
  local home status=0
  home="$(mktemp -d)"
  # As many tests at once as the machine has cores: most of them wait on servers and time-outs.
  HOME="$home" ctest --preset "$preset" --parallel "$(nproc)" "$@" || status=$?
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

# The Windows steps need the cross-built toolchain. Building it takes long, so say so before
# anything else; under CI, whose time is too short for it, the Windows steps are left out and the
# last line says why.
windows=run
if ! scripts/windows/toolchain.sh --check 2>/dev/null; then
  if [ "${CI:-}" = true ]; then
    windows=skip
    echo "== The Windows toolchain is not built: the Windows steps will not run (CI=true)" >&2
  else
    windows=build
    echo "== The Windows toolchain is not built: it is built before the Windows steps, which" \
      "adds 10 to 35 minutes on two idle cores (once per machine; CI=true skips them instead)" >&2
  fi
fi

check_format
build_and_test dev
build_and_test asan
run_fuzzers

# The Debian package: lint, validators, install, try, remove.
scripts/package-check.sh

# The Windows build under Wine: its core, phone-link and command-line tests, quillet-cli.exe end
# to end, the window on Xvfb and the installer.
if [ "$windows" = skip ]; then
  echo "All checks passed except the Windows steps, which did not run: the Windows toolchain" \
    "is not built and CI=true leaves it out (build it with scripts/windows/toolchain.sh)" >&2
  exit 0
fi
if [ "$windows" = build ]; then
  scripts/windows/toolchain.sh
fi
scripts/windows/test.sh
