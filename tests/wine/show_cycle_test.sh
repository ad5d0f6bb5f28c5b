#!/usr/bin/env bash
# The full-screen show under Wine, 32- and 64-bit: a saver of six pictures
# of every kind (JPEG, GIF with transparent parts, bitmap, icon, metafile,
# a JPEG stored sideways) with a splash picture, a tiled background picture
# and captions, at a short interval and the fastest speed. The screens it
# settles on must come in list order, splash first and back to the first
# picture after the last, and each must equal, pixel for pixel, what
# orbeltool prepare gives for that picture at the display's size.
#
# The reference is orbeltool's prepare command built for Windows and run
# under Wine beside the saver, so the same decoders (WIC for JPEG and GIF,
# GDI for metafiles) and the same GDI caption text make both; the Linux
# build draws caption glyphs with FreeType and decodes JPEG with other
# rounding, so its output would differ in those pixels.
. "$(dirname "$0")/lib.sh"

src="${ORBEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
demo="$src/samples/Demo"
SCREEN=640x480
COLOR=3676224
FONT=Tahoma
FONT_SIZE=12
# List order; a caption per picture as the captions section gives it, or
# the file's base name when it has no entry there, or none for an empty one.
PICTURES=(sunset.jpg star.gif shapes.bmp badge.ico waves.wmf lighthouse.jpg)
declare -A CAPTION=([sunset.jpg]="Evening over the hills" [star.gif]="A star"
  [shapes.bmp]="shapes" [badge.ico]="" [waves.wmf]="Waves" [lighthouse.jpg]="The lighthouse")
declare -A CAPTION_ENTRY=([sunset.jpg]=1 [star.gif]=1 [badge.ico]=1 [waves.wmf]=1 [lighthouse.jpg]=1)

wine_setup "$SCREEN"
# The cursor is hidden over the show; keep it out of the way before that.
xdotool mousemove 0 0 >/dev/null 2>&1 || true

write_settings() {
  local file="$1" p
  {
    printf '%s\r\n' '[Set]' 'ImageInterval=2' 'EffectSpeed2=1' 'RandomImage=0' 'ImageSize=0' \
      "BackgroundColor=$COLOR" 'Back_Mode_UseColor=0' 'Back_Image_UseTiled=1' \
      "Back_Image_Filename=$(winepath -w "$2/tile.bmp" 2>/dev/null)" \
      'ShowSplash=1' 'SplashImage=splash.jpg' 'PlayMusic=0' \
      '[Caption]' 'Position=1' "FontName=$FONT" "FontSize=$FONT_SIZE" 'FontColor=0' \
      '[Pictures]'
    for p in "${PICTURES[@]}"; do printf '%s=1\r\n' "$p"; done
    printf '[captions]\r\n'
    for p in "${PICTURES[@]}"; do
      [ -n "${CAPTION_ENTRY[$p]:-}" ] && printf '%s=%s\r\n' "$p" "${CAPTION[$p]}"
    done
  } >"$file"
}

run_arch() {
  local dir="$1" label="$2"
  local tool="$dir/tests/win32/orbeltool.exe"
  [ -f "$tool" ] || fail "$label: $tool not built"
  local folder="$WINE_TMP/$label/saver" refs="$WINE_TMP/$label/refs"
  mkdir -p "$refs"
  saver_copy "$dir" "$folder" Cycle
  cp "$demo"/{splash.jpg,tile.bmp} "${PICTURES[@]/#/$demo/}" "$folder/"
  write_settings "$folder/Cycle.002" "$folder"

  # The screens expected, in order: the splash (no caption), every picture,
  # then the first picture again.
  local names=(splash.jpg "${PICTURES[@]}" "${PICTURES[0]}") hashes=() i name args
  for name in splash.jpg "${PICTURES[@]}"; do
    args=(--screen "$SCREEN" --color "$COLOR" --background tile.bmp --background-kind 1)
    if [ "$name" != splash.jpg ] && [ -n "${CAPTION[$name]}" ]; then
      args+=(--caption "${CAPTION[$name]}" --caption-pos 1 --font "$FONT" --font-size "$FONT_SIZE" --font-color 0)
    fi
    (cd "$folder" && wine_run 60 "$tool" prepare "${args[@]}" "$name" "$(winepath -w "$refs/$name.bmp" 2>/dev/null)" >/dev/null) ||
      fail "$label: orbeltool prepare failed on $name"
  done
  for name in "${names[@]}"; do hashes+=("$(picture_hash "$refs/$name.bmp")"); done
  # No two neighbours alike, or the order could not be seen.
  for i in $(seq 1 $((${#hashes[@]} - 1))); do
    [ "${hashes[$i]}" != "${hashes[$((i - 1))]}" ] || fail "$label: ${names[$i]} looks like its predecessor"
  done

  saver_start "$folder" Cycle /s
  local pid=$SAVER_PID
  wait_for_window '^Screen Show$' 60 >/dev/null || fail "$label: no 'Screen Show' window"
  # Follow the show: every screen equal to a reference must be the one
  # expected now or the next one; the screens in between are transitions.
  local at=-1 h j deadline=$(($(date +%s) + 90)) shot="$WINE_TMP/$label/last.png"
  while [ "$at" -lt $((${#hashes[@]} - 1)) ]; do
    [ "$(date +%s)" -lt "$deadline" ] ||
      fail "$label: the show did not reach ${names[$((at + 1))]} (last seen: ${names[$at]:-nothing})"
    kill -0 "$pid" 2>/dev/null || fail "$label: the saver ended during the show"
    h=$(screen_hash)
    if [ "$h" = "${hashes[$((at + 1))]}" ]; then
      at=$((at + 1))
      echo "$label: screen $at: ${names[$at]}: ok"
      continue
    fi
    for j in "${!hashes[@]}"; do
      if [ "$h" = "${hashes[$j]}" ] && [ "$j" -ne "$at" ] && [ "${names[$j]}" != "${names[$at]:-}" ]; then
        fail "$label: ${names[$j]} showed after ${names[$at]:-the start}"
      fi
    done
    sleep 0.15
  done
  saver_stop "$pid"
  echo "$label: ok"
}

for_each_windows_build run_arch
