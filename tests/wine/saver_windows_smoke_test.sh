#!/usr/bin/env bash
# The saver's windows under Wine, 32- and 64-bit, on a 1024 x 768 display:
#
# - /s shows a top-level window "Screen Show" over the whole display, whose
#   picture (a photo of the test data, beside the saver) makes the screen
#   not black within a few seconds; a key ends the process, with code 0.
# - /p <hwnd>: preview_smoke_host.exe makes a window, starts the saver as a
#   preview inside it, checks that the saver's window is its child and
#   covers its client area, destroys its window and sees the saver end.
. "$(dirname "$0")/lib.sh"
wine_setup 1024x768

SRC="${ORBEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"

# saver_folder DIR BUILD: a saver "Smoke" with one picture in DIR.
saver_folder() {
  mkdir -p "$1"
  cp "$2/src/app/ImageSaver.scr" "$1/Smoke.scr"
  cp "$SRC/tests/data/pictures/photo400.jpg" "$1/photo.jpg"
  printf '[Set]\r\nImageInterval=2\r\nEffectSpeed2=1\r\n[Pictures]\r\nphoto.jpg=1\r\n' >"$1/Smoke.002"
}

# ended PID SECONDS: whether the process ends within SECONDS.
ended() {
  local i
  for i in $(seq 1 $(( $2 * 10 ))); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

run_arch() {
  local dir="$1" label="$2"
  [ -f "$dir/src/app/ImageSaver.scr" ] || fail "$label: ImageSaver.scr not built"
  local host="$dir/tests/win32/preview_smoke_host.exe"
  [ -f "$host" ] || fail "$label: $host not built"
  local work="$WINE_TMP/$label"
  saver_folder "$work" "$dir"
  cp "$host" "$work/"
  cd "$work" || fail "$label: no work folder"

  # Full screen.
  local start=$SECONDS id geometry mean i
  wine_start ./Smoke.scr /s
  local pid=$WINE_PID
  id=$(wait_for_window '^Screen Show$' 60) || fail "$label: no \"Screen Show\" window"
  echo "$label: \"Screen Show\" shown after $(( SECONDS - start )) s"
  geometry=$(xdotool getwindowgeometry "$id" | tr -s ' ' | tr '\n' ' ')
  [[ "$geometry" == *"Position: 0,0 "*"Geometry: 1024x768"* ]] ||
    fail "$label: the window does not cover the display: $geometry"
  for i in $(seq 1 50); do
    shot "$work/shot.png"
    mean=$(convert "$work/shot.png" -format '%[fx:int(1000*mean)]' info:)
    [ "${mean:-0}" -gt 20 ] && break
    sleep 0.2
  done
  [ "${mean:-0}" -gt 20 ] || fail "$label: the screen stays black"
  kill -0 "$pid" 2>/dev/null || fail "$label: the saver ended by itself"
  xdotool key a
  ended "$pid" 10 || fail "$label: a key did not end the saver"
  local rc=0
  wait "$pid" || rc=$?
  [ "$rc" -eq 0 ] || fail "$label: the saver ended with code $rc"
  echo "$label: full screen: ok"

  # Preview inside another process's window.
  wine_run 180 ./preview_smoke_host.exe Smoke.scr | sed "s/^/$label: /"
  [ "${PIPESTATUS[0]}" -eq 0 ] || fail "$label: preview"
  echo "$label: preview: ok"
}

for_each_windows_build run_arch
