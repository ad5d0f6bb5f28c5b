#!/usr/bin/env bash
# The show's motion under Wine is what orbeltool motion renders: in the
# Windows build (its decoders, GDI caption text, its resampler paths),
# motion_peer.exe runs a saver's show headless on a virtual clock and
# compares every motion frame with the tool's for the same picture and
# plan, in both directions (tests/tools/motion_match.h).
. "$(dirname "$0")/lib.sh"
wine_setup

run_arch() {
  local dir="$1" label="$2"
  local peer="$dir/tests/win32/motion_peer.exe"
  [ -f "$peer" ] || fail "$label: $peer not built"
  local work="$WINE_TMP/$label" out rc
  mkdir -p "$work"
  wine_run 300 "$peer" "$(winepath -w "$work" 2>/dev/null)" >"$WINE_TMP/$label.out" 2>/dev/null
  rc=$?
  out=$(tr -d '\r' <"$WINE_TMP/$label.out")
  [ "$rc" -eq 0 ] || fail "$label: motion_peer (exit $rc): $out"
  echo "$label: $out"
}

for_each_windows_build run_arch
