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

SCREEN=640x480
COLOR=8421504  # 0x808080: grey 128
GREY="128,128,128"

wine_setup "$SCREEN"
xdotool mousemove 0 0 >/dev/null 2>&1 || true

# What the display shows now: jpg, png, tif, webp or nothing settled.
showing() {
  local file="$WINE_TMP/now.png" centre corner
  shot "$file" || return 0
  centre=$(pixel "$file" 320 240)
  corner=$(pixel "$file" 20 20)
  case "$centre" in
    255,0,0) [ "$corner" = "$GREY" ] && echo png ;;
    0,255,0) [ "$corner" = "0,255,0" ] && echo tif ;;
    255,255,0) [ "$corner" = "255,255,0" ] && echo webp ;;
    *)
      local r g b
      IFS=, read -r r g b <<<"$centre"
      [ -n "$b" ] && [ "$b" -gt 230 ] && [ "$r" -lt 25 ] && [ "$g" -lt 25 ] && echo jpg ;;
  esac
}

# follow SECONDS: the settled screens of the show in order, repeats joined.
follow() {
  local until=$(($(date +%s) + $1)) seen="" now
  while [ "$(date +%s)" -lt "$until" ]; do
    now=$(showing)
    [ -n "$now" ] && [ "$now" != "${seen##* }" ] && seen="$seen $now"
    sleep 0.1
  done
  echo "$seen"
}

run_arch() {
  local dir="$1" label="$2"
  local folder="$WINE_TMP/$label/saver"
  saver_copy "$dir" "$folder" Mixed
  mkdir -p "$folder/Pictures"
  convert -size "$SCREEN" xc:blue -quality 95 "$folder/Pictures/a.jpg"
  convert -size "$SCREEN" xc:red -alpha set -region 160x120+0+0 -alpha transparent \
    "$folder/Pictures/b.png"
  convert -size "$SCREEN" xc:lime -compress LZW "$folder/Pictures/c.tiff"
  convert -size "$SCREEN" xc:yellow -define webp:lossless=true "$folder/Pictures/d.webp"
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
    seen=$(follow $([ "$more" = 1 ] && echo 15 || echo 8))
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
