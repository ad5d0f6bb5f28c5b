#!/usr/bin/env bash
# soak.sh [TRANSITIONS]: the long show of tests/hardening/show_soak_test.cpp
# by hand, under AddressSanitizer + LeakSanitizer and under ThreadSanitizer,
# with TRANSITIONS transitions (5,000 by default; the test command runs
# 1,024 under ASan and a short one under TSan). Prints the heap, thread and
# open-file samples of every 100 transitions and the growth after warm-up;
# fails on growth, a leak, a race or a show that stops.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
transitions="${1:-5000}"
jobs=${ORBEL_JOBS:-2}

for preset in linux-asan linux-tsan; do
  cmake --preset "$preset" >/dev/null
  cmake --build "build/$preset" -j "$jobs" --target orbel_hardening_tests >/dev/null
done

run() {
  local label="$1"
  shift
  local start
  start=$(date +%s)
  echo "=== $label, $transitions transitions"
  "$@" --gtest_filter='Soak.*' --gtest_brief=1
  echo "=== $label: $(($(date +%s) - start)) s"
}

ORBEL_SOAK_TRANSITIONS="$transitions" ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run "AddressSanitizer + LeakSanitizer" build/linux-asan/tests/orbel_hardening_tests
ORBEL_SOAK_TRANSITIONS="$transitions" TSAN_OPTIONS=halt_on_error=1 \
  run "ThreadSanitizer" build/linux-tsan/tests/orbel_hardening_tests
