#!/usr/bin/env bash
# Runs every test: installs what is missing, builds the native, sanitizer,
# fuzzing and both Windows configurations, then runs the native unit tests
# (plain and under ASan+UBSan; the driver, show runner and music tests and
# the MPEG audio library's contract also under TSan), the bounded fuzz
# runs, and the end-to-end tests under Wine.
#
# test.sh --quick: the native build and its tests without the end-to-end
# ones (labels wine and linux_e2e), for the loop of development.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${ORBEL_JOBS:-2}
quick=0
case "${1:-}" in
  "") ;;
  --quick) quick=1 ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac

bash scripts/setup.sh

# Each step says when it starts, in seconds since the command began, so a
# run's log shows where its time went.
step() { printf '\n=== %s (at %d s)\n' "$*" "$SECONDS"; }

if [ "$quick" -eq 1 ]; then
  step "Native build and tests without the end-to-end ones"
  cmake --preset linux >/dev/null
  cmake --build build/linux -j "$jobs"
  exec ctest --test-dir build/linux -LE 'wine|linux_e2e' --output-on-failure -j "$jobs"
fi

step "Windows builds (i686 and x86_64)"
for preset in win32 win64; do
  cmake --preset "$preset" >/dev/null
  cmake --build "build/$preset" -j "$jobs"
done

step "Native build"
cmake --preset linux -DORBEL_WIN32_DIR="$root/build/win32" -DORBEL_WIN64_DIR="$root/build/win64" >/dev/null
cmake --build build/linux -j "$jobs"

step "Native tests under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake --preset linux-asan >/dev/null
cmake --build build/linux-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp":print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/linux-asan -LE wine --output-on-failure -j "$jobs"

step "Components, transition driver, show runner and music tests under ThreadSanitizer"
cmake --preset linux-tsan >/dev/null
tsan_suites=(orbel_components_tests orbel_pictureshow_tests orbel_pictureshow_driver_tests
  orbel_saver_tests orbel_music_tests)
cmake --build build/linux-tsan -j "$jobs" --target "${tsan_suites[@]}" mpeg_peer mpegdll
# The components hold the thread, timer and canvas locks; the music tests
# the Linux media device's playing threads.
for t in "${tsan_suites[@]}"; do
  TSAN_OPTIONS=halt_on_error=1 "build/linux-tsan/tests/$t" --gtest_brief=1
done
# The MPEG audio library's playing thread against the caller's calls.
TSAN_OPTIONS=halt_on_error=1 bash tests/music_peer/contract_test.sh \
  build/linux-tsan/tests/mpeg_peer build/linux-tsan/mpegaudio
# The long show, shortened: a thousand transitions take a minute under TSan
# (scripts/soak.sh runs long ones by hand).
cmake --build build/linux-tsan -j "$jobs" --target orbel_hardening_tests
ORBEL_SOAK_TRANSITIONS=300 TSAN_OPTIONS=halt_on_error=1 \
  build/linux-tsan/tests/orbel_hardening_tests --gtest_brief=1 --gtest_filter='Soak.*:ShowFaults.*'

step "Fuzzing (bounded)"
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$jobs" --target orbel_fuzzers
# A few seconds a target: every target runs its corpus and a short search
# on each change; long searches are run by hand (scripts/fuzz.sh with
# minutes or hours a target).
bash scripts/fuzz.sh build/fuzz "${ORBEL_FUZZ_SECONDS:-6}" "$jobs"

step "Native and Wine end-to-end tests"
# Three at a time on two cores: the end-to-end tests spend most of their
# time watching the show's one-second intervals (the processors were about
# half busy with three running), so a third one fills the idle time.
ctest --test-dir build/linux --output-on-failure -j "${ORBEL_E2E_JOBS:-$((jobs + 1))}"
step "All tests passed"
