#!/usr/bin/env bash
# Canvases made, locked and dropped leave the heaps as they were, 32- and
# 64-bit (tests/win32/canvas_heap.cpp says how it counts): one canvas is
# made per paint, so a lock that kept a block on the heap lost one per
# frame.
. "$(dirname "$0")/lib.sh"

wine_setup 640x480

run_arch() {
  local program="$1/tests/win32/canvas_heap.exe" label="$2" out="$WINE_TMP/$2.out" code
  [ -f "$program" ] || fail "$label: $program not built"
  # To a file: the Wine services a program starts would hold a pipe open.
  wine_run 60 "$program" >"$out" 2>/dev/null
  code=$?
  echo "$label: $(tr -d '\r' <"$out")"
  [ "$code" -eq 0 ] || fail "$label: the heaps grew, or the count did not see them (exit $code)"
}

for_each_windows_build run_arch
