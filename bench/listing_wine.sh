#!/usr/bin/env bash
# Runs listing_bench.exe (tests/win32/listing_bench.cpp) under Wine, 32-
# and 64-bit: a folder item with SubFolders over 50,000 pictures in 500
# folders, warm, beside a bare walk of the same tree.
#
#   ORBEL_WIN32_DIR=build/win32 ORBEL_WIN64_DIR=build/win64 bash bench/listing_wine.sh [REPEATS]
. "$(dirname "$0")/../tests/wine/lib.sh"
wine_setup 640x480

run_arch() {
  local exe="$1/tests/win32/listing_bench.exe"
  [ -f "$exe" ] || fail "$2: $exe not built"
  wine_run 600 "$exe" "${REPEATS:-5}" | sed "s/^/$2: /"
}

REPEATS="${1:-5}"
for_each_windows_build run_arch
