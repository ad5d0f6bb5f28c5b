#!/usr/bin/env bash
# Start-up of ImageSaver.scr under Wine, 32- and 64-bit: a copy started while
# another saver holds the single-instance mutex ends at once with code 0 and
# reads no settings; /a with a zero or bad handle shows nothing and ends with
# code 0; the settings file read is the one named after the copied saver, and
# the saver's support folder comes from the registry.
#
# What was read shows in Wine's file trace: the saver looks for each picture
# its settings file names, last in the support folder's "sample" folder.
. "$(dirname "$0")/lib.sh"
wine_setup

run_arch() {
  local dir="$1" label="$2"
  local scr="$dir/src/app/ImageSaver.scr" hold="$dir/tests/win32/hold_mutex.exe"
  [ -f "$scr" ] || fail "$label: $scr not built"
  [ -f "$hold" ] || fail "$label: $hold not built"
  local saver="$WINE_TMP/$label/My Savers"
  mkdir -p "$saver"
  cp "$scr" "$saver/Sunset.scr"
  printf '[Set]\r\nImageInterval=5\r\n[Pictures]\r\nfrom-sunset.jpg=1\r\n' > "$saver/Sunset.002"
  printf '[Set]\r\nImageInterval=7\r\n[Pictures]\r\nfrom-engine.jpg=1\r\n' > "$saver/ImageSaver.002"
  # The authoring tool is a 32-bit program: both builds read the 32-bit view.
  timeout 60 wine reg add 'HKLM\Software\Marvane\Sunset' /ve /d 'C:\SunsetHome' /f /reg:32 \
    >/dev/null 2>&1 || fail "$label: could not set the registry key"

  # /a 0 and /a abc: nothing shown, exit code 0, and Sunset.002 (not
  # ImageSaver.002) is the settings file opened.
  local arg rc trace
  for arg in 0 abc; do
    trace="$WINE_TMP/$label-a-$arg.trace"
    (cd "$saver" && WINEDEBUG=+file wine_run 60 Sunset.scr /a "$arg" 2>"$trace")
    rc=$?
    [ "$rc" -eq 0 ] || fail "$label: /a $arg ended with code $rc"
    grep -qi 'NtCreateFile.*My Savers\\\\Sunset\.002' "$trace" ||
      fail "$label: /a $arg did not open Sunset.002 beside the saver"
    grep -qi 'ImageSaver\.002' "$trace" && fail "$label: /a $arg opened ImageSaver.002"
    grep -qi 'from-engine' "$trace" && fail "$label: /a $arg read the items of ImageSaver.002"
    grep -qi 'GetFileAttributesW L"C:\\\\SunsetHome\\\\sample\\\\from-sunset\.jpg"' "$trace" ||
      fail "$label: /a $arg did not look for Sunset.002's picture in the registry's folder"
    [ -z "$(xdotool search --onlyvisible --name '.' 2>/dev/null)" ] ||
      fail "$label: /a $arg left a window on the display"
  done

  # Started under its short 8.3 name, the saver still reads the settings
  # file of its long name.
  local beach="$WINE_TMP/$label/Beach"
  mkdir -p "$beach"
  cp "$scr" "$beach/Sunset Beach.scr"
  printf '[Pictures]\r\nfrom-beach.jpg=1\r\n' >"$beach/Sunset Beach.002"
  local short listing="$WINE_TMP/$label-dir.txt" try
  # Wine's own `dir` gives the name; under load it once printed no listing
  # at all, so it is asked up to three times, and what it said is shown.
  for try in 1 2 3; do
    (cd "$beach" && timeout 60 wine cmd /c 'dir /x' >"$listing" 2>&1)
    short=$(tr -d '\r' <"$listing" | awk '/Sunset Beach\.scr$/ {print $(NF-2)}')
    case "$short" in *~*) break ;; esac
  done
  case "$short" in
    *~*) ;;
    *) fail "$label: no short name for Sunset Beach.scr (got '$short'); dir /x said: $(
      tr -d '\r' <"$listing" | tail -n 12)" ;;
  esac
  trace="$WINE_TMP/$label-short.trace"
  (cd "$beach" && WINEDEBUG=+file wine_run 60 "$short" /a 0 2>"$trace")
  rc=$?
  [ "$rc" -eq 0 ] || fail "$label: $short /a 0 ended with code $rc"
  grep -qi 'GetFileAttributesW L".*from-beach\.jpg"' "$trace" ||
    fail "$label: started as $short, the saver did not read Sunset Beach.002"

  # A second copy: another saver holds the mutex; /s must end at once, with
  # code 0, without touching its settings file.
  local fifo="$WINE_TMP/$label.fifo"
  mkfifo "$fifo"
  wine "$hold" marvanescreensaverimage 60 >"$fifo" 2>/dev/null &
  local hold_pid=$!
  local line
  read -r -t 60 line <"$fifo" || true
  line=${line%$'\r'}  # a Windows program ends its lines with CR LF
  [ "$line" = "held" ] || fail "$label: mutex holder did not start"
  trace="$WINE_TMP/$label-second.trace"
  local start end
  start=$(date +%s)
  (cd "$saver" && WINEDEBUG=+file wine_run 60 Sunset.scr /s 2>"$trace")
  rc=$?
  end=$(date +%s)
  kill "$hold_pid" >/dev/null 2>&1
  [ "$rc" -eq 0 ] || fail "$label: second copy ended with code $rc"
  grep -qi 'Sunset\.002' "$trace" && fail "$label: second copy read its settings"
  [ $((end - start)) -lt 30 ] || fail "$label: second copy took $((end - start)) s to end"
  echo "$label: ok"
}

for_each_windows_build run_arch
