# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts that take [--build-dir DIR] [--runs N]: sets build and runs
# (the script sets their defaults first); anything else prints the script's usage and exits 2.
#
#   bench_options "$@"
bench_options() {
  while [ $# -gt 0 ]; do
    case "$1" in
      --build-dir) build="$2"; shift 2 ;;
      --runs) runs="$2"; shift 2 ;;
      *) echo "usage: bench/$(basename "$0") [--build-dir DIR] [--runs N]" >&2; exit 2 ;;
    esac
  done
}
