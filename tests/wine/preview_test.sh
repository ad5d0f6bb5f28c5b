#!/usr/bin/env bash
# The preview under Wine, 32- and 64-bit. preview_host.exe hosts
# "SAVER.scr /p <window>" as the display settings do, at their little
# monitor's size and at a larger one: the saver's window must be a visible
# child of the host's window covering its whole client area (so no frame
# shows), and the saver must end once the host destroys its window. Wine
# does not show on the display what another process paints into a child
# window, so those checks go by the windows themselves.
#
# "/p 0" and "/p abc" give no window to live in: the preview is then a
# top-level window captioned "PreviewForm", with the show inside, which
# shows on the display and is compared with what orbeltool prepare (built
# for Windows) gives for a preview of its size.
. "$(dirname "$0")/lib.sh"

src="${ORBEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
COLOR=3676224
wine_setup 800x600
xdotool mousemove 0 0 >/dev/null 2>&1 || true

run_arch() {
  local dir="$1" label="$2"
  local host="$dir/tests/win32/preview_host.exe" tool="$dir/tests/win32/orbeltool.exe"
  [ -f "$host" ] || fail "$label: $host not built"
  [ -f "$tool" ] || fail "$label: $tool not built"
  local folder="$WINE_TMP/$label/saver"
  saver_copy "$dir" "$folder" Preview
  cp "$src/samples/Demo/shapes.bmp" "$src/samples/Demo/tile.bmp" "$folder/"
  # Captions and a background picture, which the preview leaves out.
  printf '%s\r\n' '[Set]' 'ImageInterval=1' 'EffectSpeed2=1' 'PlayMusic=0' "BackgroundColor=$COLOR" \
    'Back_Mode_UseColor=0' "Back_Image_Filename=$(winepath -w "$folder/tile.bmp" 2>/dev/null)" \
    '[Caption]' 'Position=1' '[Pictures]' 'shapes.bmp=1' >"$folder/Preview.002"

  local size out
  for size in 152x112 400x300; do
    out=$(cd "$folder" && wine_run 120 "$host" Preview.scr "$size") ||
      fail "$label: preview at $size: $(echo "$out" | tr -d '\r' | grep FAIL)"
    echo "$out" | tr -d '\r' | sed "s/^/$label $size: /"
  done

  # A handle that is no number (abc) gives no parent window either.
  local handle pid id X Y WIDTH HEIGHT shot ref n
  for handle in 0 abc; do
    saver_start "$folder" Preview /p "$handle"
    pid=$SAVER_PID
    id=$(wait_for_window '^PreviewForm$' 60) ||
      fail "$label: /p $handle showed no 'PreviewForm' window"
    # What its client area shows must be the picture as orbeltool prepare
    # prepares it for a preview of that size: on the background colour, with
    # no caption and no background picture although the settings ask for
    # both, padded by 3 pixels beyond the client size and centred by the
    # control, which puts the padded picture's pixel (1, 1) at the corner.
    shot="$WINE_TMP/$label/p-$handle.png" ref="$WINE_TMP/$label/p-$handle-ref.bmp" n=""
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    (cd "$folder" && wine_run 60 "$tool" prepare --preview --screen "${WIDTH}x${HEIGHT}" \
      --color "$COLOR" shapes.bmp "$(winepath -w "$ref" 2>/dev/null)" >/dev/null) ||
      fail "$label: orbeltool prepare --preview failed"
    convert "$ref" -crop "${WIDTH}x${HEIGHT}+1+1" +repage "$ref.png" || fail "$label: bad reference"
    for i in $(seq 1 50); do
      shot "$shot"
      convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot.client.png"
      n=$(compare -metric AE "$shot.client.png" "$ref.png" null: 2>&1)
      [ "$n" = 0 ] && break
      sleep 0.2
    done
    [ "$n" = 0 ] ||
      fail "$label: /p $handle: $n pixels of the ${WIDTH}x${HEIGHT} window differ from prepare's"
    echo "$label /p $handle: a top-level 'PreviewForm' of ${WIDTH}x${HEIGHT} at $X,$Y" \
      "shows prepare's preview"
    kill -0 "$pid" 2>/dev/null || fail "$label: /p $handle ended by itself"
    saver_stop "$pid"
  done
  echo "$label: ok"
}

for_each_windows_build run_arch
