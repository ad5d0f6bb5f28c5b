#!/usr/bin/env bash
# What process_probe reads of another process under Wine, 32- and 64-bit:
# two copies of hold_objects, one holding nothing more, one holding 500 GDI
# objects (bitmaps, regions, fonts, brushes, device contexts), 100 kernel
# handles and 7 child windows; the probe's gdi= and user= must differ by
# exactly those counts, handles= by 100 give or take 2 (Wine's own threads
# open and close a handle now and then while a program starts). The soak judges growth by these figures,
# so a probe that read nothing, or read its own process, would fail here.
. "$(dirname "$0")/lib.sh"

wine_setup 640x480

# figure NAME LINE: the value of NAME= in a probe line.
figure() { sed -n "s/.*\\b$1=\\([0-9]*\\).*/\\1/p" <<<"$2"; }

run_arch() {
  local dir="$1/tests/win32" label="$2"
  local probe="$dir/process_probe.exe" hold="$dir/hold_objects.exe"
  [ -f "$probe" ] && [ -f "$hold" ] || fail "$label: process_probe.exe or hold_objects.exe not built"
  local out="$WINE_TMP/$label"
  mkdir -p "$out"
  wine "$hold" "Hold Base $label" 0 0 0 60 >"$out/base" 2>/dev/null &
  local base_pid=$!
  wine "$hold" "Hold More $label" 500 100 7 60 >"$out/more" 2>/dev/null &
  local more_pid=$!
  local until=$((SECONDS + 40))
  until grep -q held "$out/base" 2>/dev/null && grep -q held "$out/more" 2>/dev/null; do
    [ "$SECONDS" -lt "$until" ] || fail "$label: hold_objects did not start"
    sleep 0.2
  done
  local base more
  base=$(wine_run 30 "$probe" "Hold Base $label" 2>&1 | tr -d '\r')
  more=$(wine_run 30 "$probe" "Hold More $label" 2>&1 | tr -d '\r')
  saver_stop "$base_pid"
  saver_stop "$more_pid"
  echo "$label base: $base"
  echo "$label more: $more"
  local name want slack b m d
  for row in gdi:500:0 handles:100:2 user:7:0; do
    IFS=: read -r name want slack <<<"$row"
    b=$(figure "$name" "$base") m=$(figure "$name" "$more")
    [ -n "$b" ] && [ -n "$m" ] || fail "$label: no $name= figure: $base / $more"
    [ "$b" -gt 0 ] || fail "$label: $name= reads 0 for a running program"
    d=$((m - b - want))
    [ "${d#-}" -le "$slack" ] || fail "$label: $name= differs by $((m - b)), not $want"
  done
  echo "$label: ok"
}

for_each_windows_build run_arch
