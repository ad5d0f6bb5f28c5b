#!/usr/bin/env bash
# The preview under Wine, 32- and 64-bit. preview_host.exe hosts
# "SAVER.scr /p <window>" as the display settings do, at their little
# monitor's size and at a larger one: the saver's window must be a visible
# child of the host's window covering its whole client area (so no frame
# shows), and the saver must end once the host destroys its window. Wine
# does not show on the display what another process paints into a child
# window, so those checks go by the windows themselves.
#
# "/p 0" has no window to live in: the preview is then a top-level window
# captioned "PreviewForm", with the show inside, which shows on the display.
. "$(dirname "$0")/lib.sh"

src="${ORBEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
wine_setup 800x600
xdotool mousemove 0 0 >/dev/null 2>&1 || true

run_arch() {
  local dir="$1" label="$2"
  local host="$dir/tests/win32/preview_host.exe"
  [ -f "$host" ] || fail "$label: $host not built"
  local folder="$WINE_TMP/$label/saver"
  saver_copy "$dir" "$folder" Preview
  cp "$src/samples/Demo/shapes.bmp" "$folder/"
  printf '[Set]\r\nImageInterval=1\r\nEffectSpeed2=1\r\nPlayMusic=0\r\n[Caption]\r\nPosition=1\r\n[Pictures]\r\nshapes.bmp=1\r\n' \
    >"$folder/Preview.002"

  local size out
  for size in 152x112 400x300; do
    out=$(cd "$folder" && wine_run 120 "$host" Preview.scr "$size") ||
      fail "$label: preview at $size: $(echo "$out" | tr -d '\r' | grep FAIL)"
    echo "$out" | tr -d '\r' | sed "s/^/$label $size: /"
  done

  saver_start "$folder" Preview /p 0
  local pid=$SAVER_PID id
  id=$(wait_for_window '^PreviewForm$' 60) || fail "$label: /p 0 showed no 'PreviewForm' window"
  # The show paints inside it: the picture's turquoise triangle shows
  # within the window's area (the picture is smaller than the window, so it
  # is not resampled).
  local x y w h shot="$WINE_TMP/$label/p0.png" found=0 i
  eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  for i in $(seq 1 50); do
    shot "$shot"
    found=$(convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -fill black \
      +opaque '#2ec4b6' -fill white -opaque '#2ec4b6' -format '%[fx:int(mean*w*h)]' info: 2>/dev/null)
    [ "${found:-0}" -gt 1000 ] && break
    sleep 0.2
  done
  [ "${found:-0}" -gt 1000 ] ||
    fail "$label: /p 0: the show's picture did not appear in the ${WIDTH}x${HEIGHT} window"
  echo "$label /p 0: a top-level 'PreviewForm' of ${WIDTH}x${HEIGHT} at $X,$Y shows the picture"
  kill -0 "$pid" 2>/dev/null || fail "$label: /p 0 ended by itself"
  saver_stop "$pid"
  echo "$label: ok"
}

for_each_windows_build run_arch
