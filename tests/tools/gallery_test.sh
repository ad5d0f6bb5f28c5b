#!/bin/bash
# orbeltool gallery: one animation per style 1-127 whose frames are the
# positions the driver runs (decoded by ImageMagick, not by us), starting at
# the old picture and ending at the new one; the new picture's motion tile,
# the frames 'orbeltool motion' draws; the same tiles whichever way
# the styles are shared out over processes; the page's tiles and escaping;
# the progress bar only on a terminal; clean refusals and write failures.
# The page in a real browser: gallery_browser_test.sh.
# Usage: gallery_test.sh ORBELTOOL DATA_DIR
set -u
tool=$1
data=$2/raster
. "$(dirname "$0")/lib.sh"

old=$data/old-7x5.bmp
new=$data/new-7x5.bmp
command -v convert >/dev/null || { echo "FAIL: ImageMagick (scripts/setup.sh installs it)"; exit 1; }
convert "$old" "$work/old.ppm" && convert "$new" "$work/new.ppm"

# The driver runs 0, 30, 60, 90, 100 with step 30: five frames.
expect 0 gallery --size 7x5 --step 30 --from "$old" --to "$new" --seed 3 "$work/g"
[ "$(cat "$work/out")" = "$work/g/index.html" ] || fail "printed: $(cat "$work/out")"
[ "$(ls "$work/g" | grep -c '^style-[0-9][0-9][0-9]\.gif$')" -eq 127 ] ||
  fail "tiles: $(ls "$work/g" | tr '\n' ' ')"
# The multi-piece styles draw their first pieces whatever the position, so
# at 0 they already show a sliver of the new picture: there the first frame
# is the one 'orbeltool frame' composes at 0.
pieces_at_0=" 12 13 29 30 55 56 57 "
for n in $(seq 1 127); do
  f=$(printf '%s/g/style-%03d.gif' "$work" "$n")
  rm -f "$work"/fr-*.ppm
  convert "$f" -coalesce "$work/fr-%d.ppm" || { fail "style $n does not decode"; continue; }
  count=$(ls "$work"/fr-*.ppm | wc -l)
  [ "$count" -eq 5 ] || fail "style $n has $count frames"
  cmp -s "$work/fr-$((count - 1)).ppm" "$work/new.ppm" || fail "style $n does not end at the new picture"
  first=$work/old.ppm
  if [[ $pieces_at_0 == *" $n "* ]]; then
    "$tool" frame --style "$n" --progress 0 --step 30 "$old" "$new" "$work/at0.bmp" >/dev/null &&
      convert "$work/at0.bmp" "$work/at0.ppm" || fail "frame --style $n"
    first=$work/at0.ppm
    cmp -s "$first" "$work/old.ppm" && fail "style $n shows nothing at 0"
  fi
  cmp -s "$work/fr-0.ppm" "$first" || fail "style $n does not start as the driver's frame at 0"
done

# Every frame, not just the ends, is what the show's driver puts on the
# screen ('orbeltool transition' runs the control itself), for styles of
# each kind: slide, four pieces, a region, the cross-fade, a rotation.
for n in 3 57 85 118 121; do
  rm -rf "$work/stills" "$work"/fr-*.ppm
  "$tool" transition --style "$n" --step 30 "$old" "$new" "$work/stills" >/dev/null ||
    fail "transition --style $n"
  convert "$(printf '%s/g/style-%03d.gif' "$work" "$n")" -coalesce "$work/fr-%d.ppm"
  for i in 0 1 2 3 4; do
    convert "$work/stills/frame-00$i.bmp" "$work/still.ppm"
    cmp -s "$work/fr-$i.ppm" "$work/still.ppm" || fail "style $n frame $i is not the driver's"
  done
done

# The motion tile is the new picture's motion as 'orbeltool motion' draws
# it for the same seed and settings, the options applying to it.
expect 0 gallery --size 7x5 --step 50 --from "$old" --to "$new" --seed 3 --interval 1 \
  --motion-fps 5 --motion-zoom 40 "$work/m"
expect 0 motion --screen 7x5 --seed 3 --interval 1 --motion-fps 5 --motion-zoom 40 "$new" \
  "$work/m.gif"
cmp -s "$work/m/motion.gif" "$work/m.gif" || fail "the motion tile is not what motion draws"
[ "$(identify "$work/m/motion.gif" | wc -l)" -eq 6 ] ||
  fail "motion tile frames: $(identify "$work/m/motion.gif" | wc -l), wanted 6"
grep -q 'src="motion.gif".*' "$work/m/index.html" && grep -q '6 frames over 1 s, MotionZoom=40' \
  "$work/m/index.html" || fail "the page's motion tile: $(grep -A2 'motion-tile"' "$work/m/index.html")"

# Other steps: ceil(100 / step) frames after the first.
for step in 7 100; do
  expect 0 gallery --size 7x5 --step "$step" "$work/s$step"
  want=$(((100 + step - 1) / step + 1))
  for n in 1 60 118 127; do
    got=$(identify "$(printf '%s/s%d/style-%03d.gif' "$work" "$step" "$n")" | wc -l)
    [ "$got" -eq "$want" ] || fail "step $step style $n: $got frames, wanted $want"
  done
done

# A tile depends on the seed and the style alone: one process or several
# give the same bytes; another seed another dissolve.
expect 0 gallery --size 40x25 --step 20 --seed 11 "$work/a"
taskset -c 0 "$tool" gallery --size 40x25 --step 20 --seed 11 "$work/b" >/dev/null 2>&1 ||
  fail "gallery on one core"
for f in "$work"/a/*; do
  cmp -s "$f" "$work/b/$(basename "$f")" || fail "one core and all cores differ in $(basename "$f")"
done
expect 0 gallery --size 40x25 --step 20 --seed 12 "$work/c"
cmp -s "$work/a/style-127.gif" "$work/c/style-127.gif" && fail "the seed does not change the dissolve"
cmp -s "$work/a/style-005.gif" "$work/c/style-005.gif" || fail "the seed changes a wipe"

# The built-in pictures at the default size and pace (step 4: 26 frames).
expect 0 gallery "$work/d"
for n in 1 64 119; do
  f=$(printf '%s/d/style-%03d.gif' "$work" "$n")
  [ "$(identify -format '%Wx%H\n' "$f" | sort -u)" = "320x200" ] || fail "style $n is not 320x200"
  [ "$(identify "$f" | wc -l)" -eq 26 ] || fail "style $n: $(identify "$f" | wc -l) frames at step 4"
done
# It loops for ever; the old picture stays half a second, each step the
# Delay of the default speed (30 ms), the new picture a second and a half.
[ "$(identify -format '%T,' "$work/d/style-064.gif")" = "50,$(printf '3,%.0s' {1..24})150," ] ||
  fail "frame times: $(identify -format '%T,' "$work/d/style-064.gif")"
identify -verbose "$work/d/style-064.gif" | grep -q 'Iterations: 0' || fail "the tile does not loop"
convert "$work/d/style-001.gif" -coalesce "$work/d%d.ppm"
cmp -s "$work/d0.ppm" "$work/d25.ppm" && fail "the built-in pictures are the same"
# The built-in new picture's motion over the default interval (3 s at 25
# fps, 40 ms a frame): at the whole view where it zooms from, the picture
# the transitions end at; moving in between.
[ "$(identify -format '%T,' "$work/d/motion.gif")" = "$(printf '4,%.0s' {1..76})" ] ||
  fail "motion tile times: $(identify -format '%T,' "$work/d/motion.gif")"
identify -verbose "$work/d/motion.gif" | grep -q 'Iterations: 0' || fail "the motion tile does not loop"
whole=75
grep -q 'plan in:' "$work/d/index.html" && whole=0
convert "$work/d/motion.gif" -coalesce "$work/m%d.ppm"
cmp -s "$work/m$whole.ppm" "$work/d25.ppm" || fail "motion frame $whole is not the new picture"
cmp -s "$work/m37.ppm" "$work/d25.ppm" && fail "the motion tile does not move"

# The page: one tile per style, nothing from elsewhere, file names escaped.
page=$work/d/index.html
[ "$(grep -c '<img src="style-[0-9]*\.gif"' "$page")" -eq 127 ] || fail "page tiles"
grep -q '<img src="motion.gif" width="320" height="200"' "$page" || fail "no motion tile on the page"
grep -Eq '(src|href)="[a-z]*:?//' "$page" && fail "the page loads something from elsewhere"
grep -q 'step 4 (26 frames each)' "$page" || fail "page pace line"
cp "$old" "$work/a<b>&\"c'.bmp"
expect 0 gallery --size 7x5 --step 50 --from "$work/a<b>&\"c'.bmp" --to "$new" "$work/e"
grep -q 'a&lt;b&gt;&amp;&quot;c&#39;.bmp' "$work/e/index.html" || fail "file name not escaped"
grep -q 'a<b>' "$work/e/index.html" && fail "file name written raw"

# The progress bar: on a terminal only.
[ ! -s "$work/err" ] || fail "something on stderr without a terminal: $(cat "$work/err")"
script -qec "$tool gallery --size 7x5 --step 50 $work/t" /dev/null >"$work/tty" 2>&1 ||
  fail "gallery on a terminal"
grep -q '127/127' "$work/tty" || fail "no progress bar on a terminal: $(tr '\r' '\n' <"$work/tty" | tail -2)"

# Outputs that cannot be written: exit 1, one line, the rest is written.
mkdir -p "$work/w/index.html" "$work/v/style-005.gif" "$work/u/motion.gif"
expect 1 gallery --size 7x5 --step 50 "$work/w"
grep -q "index.html" "$work/err" && [ "$(wc -l <"$work/err")" -eq 1 ] || fail "page: $(cat "$work/err")"
[ -s "$work/w/style-127.gif" ] || fail "tiles not written before the page failed"
expect 1 gallery --size 7x5 --step 50 "$work/v"
grep -q "style-005.gif" "$work/err" && [ "$(wc -l <"$work/err")" -eq 1 ] || fail "tile: $(cat "$work/err")"
[ ! -e "$work/v/index.html" ] || fail "a page for a gallery with a missing tile"
expect 1 gallery --size 7x5 --step 50 "$work/u"
grep -q "motion.gif" "$work/err" && [ "$(wc -l <"$work/err")" -eq 1 ] || fail "motion: $(cat "$work/err")"
[ ! -e "$work/u/index.html" ] || fail "a page for a gallery without its motion tile"

# Bad input: one line on stderr, exit 2, nothing written.
: >"$work/file"
for args in \
  "gallery --size 0x5 $work/x" \
  "gallery --size 7 $work/x" \
  "gallery --size 1921x1200 $work/x" \
  "gallery --step 0 $work/x" \
  "gallery --step 101 $work/x" \
  "gallery --seed -1 $work/x" \
  "gallery --from $old $work/x" \
  "gallery --to $new $work/x" \
  "gallery --from $data/missing.bmp --to $new $work/x" \
  "gallery --from $old --to $data/truncated.bmp $work/x" \
  "gallery --style 5 $work/x" \
  "gallery --screen 7x5 $work/x" \
  "gallery --bogus $work/x" \
  "gallery" \
  "gallery $work/x $work/y" \
  "gallery --size 7x5 $work/file/x"; do
  # shellcheck disable=SC2086
  expect 2 $args
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "not one line of error for: $args"
  [ ! -e "$work/x" ] && [ ! -e "$work/y" ] || fail "something was written for: $args"
done

finish "orbeltool gallery"
