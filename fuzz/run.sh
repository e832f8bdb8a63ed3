#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target for SECONDS each (default 20) from its seed corpus and prints one line
# per target. Exits non-zero when a target finds a crash, a leak, undefined behaviour, a time-out
# or a broken check; the input that did it is kept under BUILD_DIR/fuzz-artifacts/.
#
#   fuzz/run.sh [SECONDS] [BUILD_DIR]      BUILD_DIR defaults to build/fuzz (the "fuzz" preset)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-20}"
build="${2:-build/fuzz}"
targets=(fuzz_directory_page fuzz_phonebook_file fuzz_request_options fuzz_form_body
         fuzz_component_value fuzz_vcard_reader fuzz_contacts_csv fuzz_multistatus)

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0}"
# As in the asan test preset: the runtime's __tls_get_addr interception can misread a dynamic TLS
# block and crash the leak checker at exit (docs/architecture.md).
export ASAN_OPTIONS="${ASAN_OPTIONS:-intercept_tls_get_addr=0}"
# The file loader's target saves on every input; a memory-backed folder keeps its flushes cheap.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

# libFuzzer's options per target. The contacts readers take whole address books: inputs up to
# 1 MiB, where a reader that is quadratic in time or memory shows. The time limit per input (a
# few times the 3 s a linear read of 1 MiB takes here under the sanitizers and the checks) and
# the memory limit fail such an input.
options_for() {
  case "$1" in
    fuzz_vcard_reader|fuzz_contacts_csv) echo "-max_len=1048576 -timeout=10 -rss_limit_mb=1024" ;;
    *) echo "-timeout=10 -rss_limit_mb=2048" ;;
  esac
}

failed=0
printf '%-22s %10s %9s %6s %8s  %s\n' target runs exec/s cov corpus result
for t in "${targets[@]}"; do
  exe="$build/fuzz/$t"
  if [ ! -x "$exe" ]; then
    printf '%-22s %s\n' "$t" "not built, skipped"
    continue
  fi
  mkdir -p "$work/$t"
  log="$work/$t.log"
  # New inputs go to the scratch folder; the seeds in fuzz/corpus stay as they are.
  # shellcheck disable=SC2046 # the options are words
  if "$exe" -max_total_time="$seconds" $(options_for "$t") -print_final_stats=1 \
       -artifact_prefix="$artifacts/$t-" "$work/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    result=ok
  else
    result="FAILED (see $artifacts/$t-*)"
    failed=1
    grep -E 'ERROR|SUMMARY|runtime error|==[0-9]+==' "$log" | head -20 >&2 || true
    cp "$log" "$artifacts/$t.log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  corpus=$(grep -oE 'corp: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  printf '%-22s %10s %9s %6s %8s  %s\n' "$t" "${runs:--}" "${speed:--}" "${cov:--}" \
    "${corpus:--}" "$result"
done
exit "$failed"
