#!/usr/bin/env bash
# The decoders' damaged files through the full-screen show itself, under
# Wine, 32- and 64-bit: a saver whose list puts every file of
# tests/data/damaged/ (cut short, empty, garbage, headers only, sizes of
# 30,000 x 30,000 pixels) and a damaged copy of each kind of picture file
# that the codecs test damages (made by codec_peer mangle, the same
# generator and seed) between good pictures, at a one-second interval and
# the fastest speed. The saver reads today's formats too ([Extras]
# MoreFormats=1), so the damaged PNG, TIFF and WebP files go through the
# imaging component. The show must run through the whole list and back to
# its start, showing every good picture in list order, without crashing,
# without a message box, and end on a key with code 0.
. "$(dirname "$0")/lib.sh"

src="${ORBEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
pics="$src/tests/data/pictures"
MANGLED="rgb24.bmp rle8.bmp pal4.bmp argb32.bmp transparent.gif offset_frame.gif interlaced.gif
  two_sizes.ico png_entry.ico gradient.jpg photo400.jpg placeable.wmf plain.wmf picture.emf"
# The good pictures: one colour each, as large as the screen, in colours no
# damaged file shows, so the middle pixel tells which one shows.
GOOD=(good0:255,255,0 good1:0,255,255 good2:255,0,255 good3:255,128,0 good4:128,0,255
  good5:0,128,255 good6:128,255,0)
BAD_PER_GOOD=6

wine_setup 640x480
xdotool mousemove 0 0 >/dev/null 2>&1 || true

run_arch() {
  local dir="$1" label="$2"
  local peer="$dir/tests/win32/codec_peer.exe"
  [ -f "$peer" ] || fail "$label: $peer not built"
  local folder="$WINE_TMP/$label/saver" work="$WINE_TMP/$label/mangle"
  saver_copy "$dir" "$folder" Damaged
  mkdir -p "$work"

  # One damaged copy of each kind, taking the kinds of damage in turn
  # (codec_peer makes 25 of each: bytes overwritten, cut short, a run of
  # 0xFF).
  local name i=0 bad=()
  for name in $MANGLED; do cp "$pics/$name" "$work/"; done
  (cd "$work" && wine_run 300 "$peer" mangle . $MANGLED) >"$work/mangle.log" 2>&1 ||
    fail "$label: codec_peer mangle failed: $(tail -n 3 "$work/mangle.log")"
  for name in $MANGLED; do
    cp "$work/m$((i * 25 + i % 3))_$name" "$folder/" || fail "$label: no damaged copy of $name"
    bad+=("m$((i * 25 + i % 3))_$name")
    i=$((i + 1))
  done
  for name in "$src"/tests/data/damaged/*; do
    case "$name" in *.py) continue ;; esac
    cp "$name" "$folder/"
    bad+=("$(basename "$name")")
  done

  local good colours=() g=0 b=0
  for good in "${GOOD[@]}"; do
    convert -size 640x480 "xc:rgb(${good#*:})" "BMP3:$folder/${good%%:*}.bmp"
    colours+=("${good#*:}")
  done
  {
    printf '%s\r\n' '[Set]' 'ImageInterval=1' 'EffectSpeed2=1' 'RandomImage=0' 'PlayMusic=0' \
      '[Caption]' 'Position=0' '[Pictures]'
    # good0, six damaged files, good1, six more, ...: every damaged file
    # sits between good ones, and the list ends on good6.
    for g in "${!GOOD[@]}"; do
      printf '%s.bmp=1\r\n' "${GOOD[$g]%%:*}"
      for i in $(seq 1 $BAD_PER_GOOD); do
        [ "$b" -lt "${#bad[@]}" ] && printf '%s=1\r\n' "${bad[$b]}"
        b=$((b + 1))
      done
    done
    printf '%s\r\n' '[Extras]' 'MoreFormats=1'
  } >"$folder/Damaged.002"
  [ "$b" -ge "${#bad[@]}" ] || fail "$label: the list holds ${#bad[@]} damaged files, only $b places"

  saver_start "$folder" Damaged /s
  local pid=$SAVER_PID start=$SECONDS
  wait_for_window '^Screen Show$' 60 >/dev/null || fail "$label: no 'Screen Show' window"
  # Follow the good pictures: each must be the one now or the next one, up
  # to good6 and back to good0.
  local expect=("${colours[@]}" "${colours[0]}") at=-1 rgb j deadline=$((SECONDS + 220))
  while [ "$at" -lt $((${#expect[@]} - 1)) ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$label: the show did not reach good picture $((at + 1))"
    kill -0 "$pid" 2>/dev/null || fail "$label: the saver ended during the show"
    rgb=$(import -display "$DISPLAY" -window root -crop 1x1+320+240 -depth 8 rgb:- 2>/dev/null |
      od -An -tu1 | awk '{ print $1 "," $2 "," $3 }')
    if [ "$rgb" = "${expect[$((at + 1))]}" ]; then
      at=$((at + 1))
      continue
    fi
    for j in "${!colours[@]}"; do
      [ "$rgb" = "${colours[$j]}" ] && [ "$rgb" != "${expect[$at]:-}" ] &&
        fail "$label: good$j showed after good picture $at"
    done
    sleep 0.2
  done
  echo "$label: the show ran through ${#bad[@]} damaged files between 7 good ones in $((SECONDS - start)) s"
  no_other_window "$label" '^Screen Show$'
  xdotool key x
  ended_within "$pid" 10 || { saver_stop "$pid"; fail "$label: a key did not end the show"; }
  [ "$ENDED_CODE" -eq 0 ] || fail "$label: the saver ended with code $ENDED_CODE"
  no_other_window "$label" ''
  echo "$label: ok"
}

for_each_windows_build run_arch
