#!/usr/bin/env bash
# Runs present_bench.exe (tests/win32/present_bench.cpp) under Wine on a
# private 1920 x 1080 display, 32- and 64-bit: what a full-screen frame
# costs as ratios to one plain copy of the same area to the window, and
# the frames per second a Step 1 / Delay 1 transition shows.
#
#   ORBEL_WIN32_DIR=build/win32 ORBEL_WIN64_DIR=build/win64 bash bench/present_wine.sh [REPEATS]
. "$(dirname "$0")/../tests/wine/lib.sh"
wine_setup 1920x1080

run_arch() {
  local exe="$1/tests/win32/present_bench.exe"
  [ -f "$exe" ] || fail "$2: $exe not built"
  wine_run 600 "$exe" "${REPEATS:-15}" | sed "s/^/$2: /"
}

REPEATS="${1:-15}"
for_each_windows_build run_arch
