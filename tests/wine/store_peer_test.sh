#!/usr/bin/env bash
# The settings store's Windows layer under Wine, 32- and 64-bit: the file
# system (whole-file replacement, read-only files, listings), the registry
# read under HKEY_LOCAL_MACHINE, and a settings write through the store.
. "$(dirname "$0")/lib.sh"
wine_setup

# The authoring tool is a 32-bit program: its keys live in the 32-bit view.
reg_add() {
  timeout 60 wine reg add "$@" /f /reg:32 >/dev/null 2>&1 || fail "reg add $*"
}
reg_add 'HKLM\Software\Marvane\StorePeer' /ve /d 'D:\Tools'
reg_add 'HKLM\Software\Marvane\StorePeerNumber' /ve /t REG_DWORD /d 7
reg_add 'HKLM\Software\Marvane\StorePeerEmpty' /v Other /d x

run_arch() {
  local dir="$1" label="$2"
  local peer="$dir/tests/win32/store_peer.exe"
  [ -f "$peer" ] || fail "$label: $peer not built"
  local work="$WINE_TMP/$label"
  mkdir -p "$work"
  local out rc
  wine_run 120 "$peer" "$(winepath -w "$work" 2>/dev/null)" >"$WINE_TMP/$label.out" 2>/dev/null
  rc=$?
  out=$(tr -d '\r' <"$WINE_TMP/$label.out")
  [ "$rc" -eq 0 ] && [ "$(printf '%s\n' "$out" | tail -n 1)" = "ok" ] ||
    fail "$label: store_peer: $out"
  echo "$label: ok"
}

for_each_windows_build run_arch
