#!/bin/bash
# orbeltool frame and transition on small bitmap files: the frames they
# write (stills and animations), the rectangles they report, pictures of
# other sizes, drawn styles, and clean refusals of bad input.
# Usage: orbeltool_compose_test.sh ORBELTOOL DATA_DIR
set -u
tool=$1
data=$2/raster
. "$(dirname "$0")/lib.sh"

old=$data/old-7x5.bmp
new=$data/new-7x5.bmp

# Position 100 shows the new picture and position 0 the old one, byte for byte.
expect 0 frame --style 5 --progress 100 "$old" "$new" "$work/f.bmp"
cmp -s "$work/f.bmp" "$new" || fail "style 5 at 100 is not the new picture"
expect 0 frame --style 5 --progress 0 "$old" "$new" "$work/f.bmp"
cmp -s "$work/f.bmp" "$old" || fail "style 5 at 0 is not the old picture"

# Style 55 at 0 still draws its first three one-pixel boxes, each reported
# in order before the last piece.
expect 0 frame --style 55 --progress 0 "$old" "$new" "$work/f.bmp"
printf '0,0,1,1\n0,4,1,5\n6,4,7,5\n6,0,7,1\n' | diff - "$work/out" >/dev/null ||
  fail "style 55 rectangles: $(tr '\n' ' ' <"$work/out")"

# A transition with step 30 writes the driver's positions 0, 30, 60, 90, 100.
expect 0 transition --style 127 --step 30 --seed 9 "$old" "$new" "$work/frames"
[ "$(awk '{print $2}' "$work/out" | tr '\n' ' ')" = "0 30 60 90 100 " ] ||
  fail "transition positions: $(tr '\n' ' ' <"$work/out")"
[ "$(ls "$work/frames" | wc -l)" -eq 5 ] || fail "transition wrote $(ls "$work/frames" | wc -l) files"
cmp -s "$work/frames/frame-004.bmp" "$new" || fail "last frame is not the new picture"
# The same seed gives the same frames.
expect 0 transition --style 127 --step 30 --seed 9 "$old" "$new" "$work/again"
cmp -s "$work/frames/frame-002.bmp" "$work/again/frame-002.bmp" || fail "seeded frames differ"
# Style 0 is an instant change: one frame, at 100.
expect 0 transition --style 0 "$old" "$new" "$work/cut"
[ "$(cat "$work/out")" = "$work/cut/frame-000.bmp 100" ] || fail "style 0: $(cat "$work/out")"

# Pictures of other sizes are prepared as the show prepares them: a 3 x 2
# picture after a 7 x 5 one is padded to 10 x 8 to cover it.
expect 0 frame --style 3 --progress 50 "$old" "$data/new-3x2.bmp" "$work/f.bmp"
[ "$(od -An -t d4 -j 18 -N 8 "$work/f.bmp" | tr -s ' ')" = " 10 8" ] ||
  fail "3 x 2 after 7 x 5: $(od -An -t d4 -j 18 -N 8 "$work/f.bmp")"

# ClearOldImage: the transition starts from the bare background colour.
expect 0 frame --style 5 --progress 0 --clear-old --color 255 "$old" "$new" "$work/c.bmp"
python3 - "$work/c.bmp" <<'EOF' || fail "--clear-old: the frame at 0 is not the background"
import struct, sys
b = open(sys.argv[1], "rb").read()
off, w, h = struct.unpack_from("<I", b, 10)[0], *struct.unpack_from("<ii", b, 18)
row = (w * 3 + 3) & ~3
sys.exit(any(b[off + y * row + x * 3:off + y * row + x * 3 + 3] != b"\x00\x00\xff"
             for y in range(abs(h)) for x in range(w)))
EOF

# Without --style the style is drawn from the enabled ones, and said; the
# same seed draws the same style.
expect 0 frame --seed 5 --progress 50 "$old" "$new" "$work/d1.bmp"
grep -q "style [0-9]* drawn" "$work/err" || fail "drawn style not said: $(cat "$work/err")"
expect 0 frame --seed 5 --progress 50 "$old" "$new" "$work/d2.bmp"
cmp -s "$work/d1.bmp" "$work/d2.bmp" || fail "the same seed drew another frame"

# Stills by extension, whole transitions as animations.
expect 0 frame --style 5 --progress 100 "$old" "$new" "$work/f.png"
[ "$(head -c 8 "$work/f.png" | od -An -t x1 | tr -d ' ')" = "89504e470d0a1a0a" ] ||
  fail "frame .png is not a PNG file"
expect 0 transition --style 5 --step 30 --frames png "$old" "$new" "$work/pngs"
[ "$(ls "$work/pngs")" = "$(printf 'frame-00%d.png\n' 0 1 2 3 4)" ] ||
  fail "PNG frames: $(ls "$work/pngs" | tr '\n' ' ')"
expect 0 transition --style 5 --step 30 "$old" "$new" "$work/t.gif"
[ "$(head -c 6 "$work/t.gif")" = "GIF89a" ] || fail "transition .gif is not a GIF file"
[ "$(awk '{print $2}' "$work/out" | tr '\n' ' ')" = "0 30 60 90 100 " ] ||
  fail "gif positions: $(tr '\n' ' ' <"$work/out")"
if command -v convert >/dev/null; then
  # Few colours stay exact: the last frame is the new picture.
  convert "$work/t.gif[4]" "$work/last.ppm" && convert "$new" "$work/new.ppm" &&
    cmp -s "$work/last.ppm" "$work/new.ppm" || fail "the GIF's last frame is not the new picture"
  [ "$(identify "$work/t.gif" | wc -l)" -eq 5 ] || fail "the GIF does not hold 5 frames"
fi
expect 0 transition --style 118 --step 50 "$old" "$new" "$work/t.webp"
[ "$(head -c 4 "$work/t.webp")$(tail -c +9 "$work/t.webp" | head -c 4)" = "RIFFWEBP" ] ||
  fail "transition .webp is not a WebP file"
grep -q ANIM "$work/t.webp" || fail "the WebP file is not animated"
if command -v convert >/dev/null; then
  # Lossless: every frame is the one the folder of stills holds.
  expect 0 transition --style 118 --step 50 "$old" "$new" "$work/stills"
  convert "$work/t.webp" -coalesce "$work/w%d.ppm"
  for i in 0 1 2; do
    convert "$work/stills/frame-00$i.bmp" "$work/s$i.ppm"
    cmp -s "$work/w$i.ppm" "$work/s$i.ppm" || fail "WebP frame $i differs from the still"
  done
  convert "$work/pngs/frame-002.png" "$work/p2.ppm"
  expect 0 transition --style 5 --step 30 "$old" "$new" "$work/bmps"
  convert "$work/bmps/frame-002.bmp" "$work/b2.ppm"
  cmp -s "$work/p2.ppm" "$work/b2.ppm" || fail "a PNG frame differs from the bitmap frame"
fi

# Bad input: one line on stderr, exit 2, nothing written.
rm -f "$work/x.bmp"
for args in \
  "frame --style 3 --progress 50 $old $new $work/x.jpg" \
  "frame --style 3 --progress 50 $old $data/truncated.bmp $work/x.bmp" \
  "frame --style 3 --progress 50 $old $data/missing.bmp $work/x.bmp" \
  "frame --style 3 --progress 50 $old $data $work/x.bmp" \
  "frame --style 128 --progress 50 $old $new $work/x.bmp" \
  "frame --style 3 --progress 101 $old $new $work/x.bmp" \
  "frame --style 3 --progress -1 $old $new $work/x.bmp" \
  "frame --style 3 $old $new $work/x.bmp" \
  "frame --style 3 --progress 5 --step 0 $old $new $work/x.bmp" \
  "frame --style 3x --progress 5 $old $new $work/x.bmp" \
  "frame --progress 5 --saver $work/none/Saver.scr $old $new $work/x.bmp" \
  "frame --progress 5 --saver $work/NoSettings.scr $old $new $work/x.bmp" \
  "frame --progress 5 --bold=2 $old $new $work/x.bmp" \
  "frame --style 3 --progress 5 $old $new" \
  "frame --style 3 --progress 5 --bogus 1 $old $new $work/x.bmp" \
  "frame --style 3 --progress 5 $old $new $work/x.bmp --seed" \
  "transition --style 3 --progress 5 $old $new $work/y" \
  "transition --style 3 $old $data/truncated.bmp $work/y"; do
  # shellcheck disable=SC2086
  expect 2 $args
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "not one line of error for: $args"
  [ ! -e "$work/x.bmp" ] && [ ! -e "$work/x.jpg" ] && [ ! -e "$work/y" ] ||
    fail "something was written for: $args"
done

finish "orbeltool frame and transition"
