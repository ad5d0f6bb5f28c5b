#!/usr/bin/env bash
# The full-screen show under Wine, 32- and 64-bit, of a picture folder of
# mixed formats: a JPEG (blue), a PNG (red, its top-left corner transparent),
# a TIFF (green) and a WebP file (yellow), each the size of the display.
# With [Extras] MoreFormats=1 the folder gives them in this order (the
# classic masks first) and the show cycles JPEG, PNG (its transparent
# corner in the background colour), TIFF, and back to the JPEG; Wine has no
# WebP codec, so the WebP file is refused quietly and the TIFF stays for
# that turn (a system with the codec shows it between the TIFF and the
# JPEG). Without the key the same folder gives the JPEG alone, and neither
# the PNG nor the TIFF is ever shown.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/../support/mixed_formats_show.sh"

SCREEN=640x480
COLOR=8421504  # 0x808080: grey 128

wine_setup "$SCREEN"
xdotool mousemove 0 0 >/dev/null 2>&1 || true

# What the display shows now: jpg, png, tif, webp or nothing settled.
showing() {
  local file="$WINE_TMP/now.png"
  shot "$file" || return 0
  mixed_kind "$(pixel "$file" 320 240)" "$(pixel "$file" 20 20)"
}

run_arch() {
  local dir="$1" label="$2"
  local folder="$WINE_TMP/$label/saver"
  saver_copy "$dir" "$folder" Mixed
  mkdir -p "$folder/Pictures"
  mixed_pictures "$folder/Pictures" "$SCREEN" 160x120+0+0
  local item
  item="$(winepath -w "$folder/Pictures" 2>/dev/null)\\"
  for more in 1 0; do
    {
      printf '%s\r\n' '[Set]' 'ImageInterval=1' 'EffectSpeed2=1' 'RandomImage=0' 'ImageSize=0' \
        "BackgroundColor=$COLOR" 'Back_Mode_UseColor=1' 'ShowSplash=0' 'PlayMusic=0' \
        '[Pictures]' "$item=1" '[Extras]' "MoreFormats=$more"
    } >"$folder/Mixed.002"
    saver_start "$folder" Mixed /s
    local pid=$SAVER_PID seen
    wait_for_window '^Screen Show$' 60 >/dev/null || fail "$label: no 'Screen Show' window"
    seen=$(follow_screens $([ "$more" = 1 ] && echo 15 || echo 8))
    kill -0 "$pid" 2>/dev/null || fail "$label: the saver ended during the show"
    saver_stop "$pid"
    echo "$label: MoreFormats=$more: the screens were:$seen"
    if [ "$more" = 1 ]; then
      # jpg png tif, then webp only where it is read, then jpg again.
      [[ "$seen" =~ jpg\ png\ tif(\ webp)?\ jpg ]] ||
        fail "$label: with MoreFormats the show did not cycle jpg, png, tif:$seen"
      [[ "$seen" =~ webp\ (png|tif) ]] && fail "$label: the WebP file came out of order:$seen"
    else
      [[ "$seen" =~ ^\ jpg$ ]] || fail "$label: without MoreFormats the show gave:$seen"
    fi
  done
  echo "$label: ok"
}

for_each_windows_build run_arch
