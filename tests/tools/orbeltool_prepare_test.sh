#!/bin/bash
# orbeltool prepare: the prepared picture's size and ContentRect for each
# fitting mode, padding after a previous picture, backgrounds and captions,
# a saver's settings against the same given as options, PNG stills; clear
# refusals of pictures that do not load and of bad arguments.
# Usage: orbeltool_prepare_test.sh ORBELTOOL DATA_DIR
set -u
tool=$1
pics=$2/pictures
. "$(dirname "$0")/lib.sh"

# Width x height from a bitmap file's info header.
bmp_size() {
  local w h
  w=$(od -An -t d4 -j 18 -N 4 "$1" | tr -d ' ')
  h=$(od -An -t d4 -j 22 -N 4 "$1" | tr -d ' ')
  echo "${w}x${h#-}"
}

# prepare ARGS... -> expects success, the ContentRect and the picture size.
check() {
  local rect=$1 size=$2
  shift 2
  expect 0 prepare "$@" "$work/p.bmp"
  [ "$(cat "$work/out")" = "$rect" ] || fail "$*: ContentRect $(cat "$work/out"), wanted $rect"
  [ -f "$work/p.bmp" ] && [ "$(bmp_size "$work/p.bmp")" = "$size" ] ||
    fail "$*: picture $(bmp_size "$work/p.bmp" 2>/dev/null), wanted $size"
  rm -f "$work/p.bmp"
}

# 400 x 300 on 150 x 100: shrunk to 133 x 100 (mode 0), cropped to the
# control (mode 1), left alone (mode 9).
check 0,0,133,100 133x100 --screen 150x100 "$pics/photo400.jpg"
check 0,0,150,100 150x100 --screen 150x100 --size-mode 1 "$pics/photo400.jpg"
check 0,0,400,300 400x300 --screen 150x100 --size-mode 9 "$pics/photo400.jpg"
# Stretching enlarges a 7 x 5 picture to the control's height; 7 / (5 / 100
# held as a double) lands just below 140.
check 0,0,139,100 139x100 --screen 150x100 --size-mode 2 "$pics/rgb24.bmp"
# After a 200 x 150 picture a 7 x 5 one is padded to 203 x 153, its pixels
# at ((203 - 7) / 2 + 1, (153 - 5) / 2 + 1).
check 99,75,106,80 203x153 --screen 300x200 --previous 200x150 "$pics/rgb24.bmp"
# In the preview every picture is padded to the control plus three pixels.
check 74,50,81,55 153x103 --screen 150x100 --preview "$pics/rgb24.bmp"
# A tiled background or a caption makes the picture control-sized, the
# picture's own pixels in its middle.
check 71,47,78,52 150x100 --screen 150x100 --background "$pics/pal4.bmp" --background-kind 1 \
  "$pics/rgb24.bmp"
check 71,47,78,52 150x100 --screen 150x100 --caption "Sunset" --caption-pos 1 --font-size 10 \
  "$pics/rgb24.bmp"

# Without --screen the screen is the picture's own size.
check 0,0,7,5 7x5 "$pics/rgb24.bmp"
# A background picture given alone is tiled, as a saver's is by default.
expect 0 prepare --screen 150x100 --background "$pics/pal4.bmp" "$pics/rgb24.bmp" "$work/tiled.bmp"
expect 0 prepare --screen 150x100 --background "$pics/pal4.bmp" --background-kind 1 \
  "$pics/rgb24.bmp" "$work/kind1.bmp"
cmp -s "$work/tiled.bmp" "$work/kind1.bmp" || fail "--background alone is not tiled"

# PNG stills: the signature and the picture's size in the header.
expect 0 prepare --screen 150x100 "$pics/photo400.jpg" "$work/p.png"
[ "$(head -c 8 "$work/p.png" | od -An -t x1 | tr -d ' ')" = "89504e470d0a1a0a" ] ||
  fail "prepare .png is not a PNG file"
[ "$(od -An -t u1 -j 16 -N 8 "$work/p.png" | tr -s ' ')" = " 0 0 0 133 0 0 0 100" ] ||
  fail "PNG size: $(od -An -t u1 -j 16 -N 8 "$work/p.png")"

# With --saver the saver's settings apply, the caption comes from
# [captions] or the file name, and options override the settings: the
# pictures equal those of the same settings given as options. An empty
# saver's caption font is the settings' default (white, 9 points), as it
# is without --saver.
saver=$work/saver
mkdir -p "$saver"
: >"$saver/Sea.scr"
printf '[Set]\r\nImageSize=1\r\nBackgroundColor=8421376\r\n[Caption]\r\nPosition=1\r\nFontSize=12\r\nFontItalic=1\r\n[captions]\r\nphoto400.jpg=At sea\r\n' \
  >"$saver/Sea.002"
: >"$saver/Plain.scr"
printf '[Caption]\nPosition=4\n' >"$saver/Plain.002"
same() {
  local label=$1 options=$2 by_saver=$3
  # shellcheck disable=SC2086
  expect 0 prepare $options "$work/a.bmp"
  # shellcheck disable=SC2086
  expect 0 prepare $by_saver "$work/b.bmp"
  cmp -s "$work/a.bmp" "$work/b.bmp" || fail "$label: the saver's picture differs"
}
same "the saver's display settings" \
  "--screen 150x100 --size-mode 1 --color 8421376 --caption-pos 1 --font-size 12 --italic --caption At_sea $pics/photo400.jpg" \
  "--saver $saver/Sea.scr --screen 150x100 --caption At_sea $pics/photo400.jpg"
same "caption from the file name" \
  "--screen 150x100 --size-mode 1 --color 8421376 --caption-pos 1 --font-size 12 --italic --caption rgb24 $pics/rgb24.bmp" \
  "--saver $saver/Sea.scr --screen 150x100 $pics/rgb24.bmp"
same "options over the saver" \
  "--screen 150x100 --size-mode 1 --color 8421376 --caption-pos 3 --font-size 12 --caption rgb24 $pics/rgb24.bmp" \
  "--saver $saver/Sea.scr --screen 150x100 --caption-pos 3 --italic=0 $pics/rgb24.bmp"
same "the default caption font" "--screen 150x100 --caption-pos 4 --caption rgb24 $pics/rgb24.bmp" \
  "--saver $saver/Plain.scr --screen 150x100 $pics/rgb24.bmp"
expect 0 prepare --saver "$saver/Sea.scr" --screen 150x100 "$pics/photo400.jpg" "$work/sea.bmp"
expect 0 prepare --saver "$saver/Sea.scr" --screen 150x100 --caption "At sea" "$pics/photo400.jpg" \
  "$work/at_sea.bmp"
cmp -s "$work/sea.bmp" "$work/at_sea.bmp" || fail "the [captions] entry is not the caption"
# A saver whose pictures are stored scrambled reads them as the show does.
printf '[Set]\nImageEncrypt=1\n' >"$saver/Plain.002"
"$tool" scramble "$pics/rgb24.bmp" "$saver/rgb24.bmp" || fail "scramble"
expect 0 prepare --saver "$saver/Plain.scr" --screen 150x100 "$saver/rgb24.bmp" "$work/a.bmp"
expect 0 prepare --screen 150x100 "$pics/rgb24.bmp" "$work/b.bmp"
cmp -s "$work/a.bmp" "$work/b.bmp" || fail "a scrambled picture is not read as the show reads it"
expect 2 prepare --saver "$saver/Plain.scr" --screen 150x100 "$pics/rgb24.bmp" "$work/c.bmp"
grep -q "ImageEncrypt=1" "$work/err" || fail "no hint at scrambled pictures: $(cat "$work/err")"

# Pictures that do not load, a background picture that cannot be used, a
# saver without settings and outputs of other types: one line, exit 2.
for args in "$work/missing.jpg $work/p.bmp" "$pics/reference_as.png $work/p.bmp" \
  "$pics/placeable.wmf $work/p.bmp" "--background $work/missing.bmp $pics/rgb24.bmp $work/p.bmp" \
  "--saver $work/Nothing.scr $pics/rgb24.bmp $work/p.bmp" "$pics/rgb24.bmp $work/p.jpg" \
  "--saver $work/no/such/Saver.scr $pics/rgb24.bmp $work/p.bmp"; do
  # shellcheck disable=SC2086
  expect 2 prepare --screen 150x100 $args
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "not one line of error for: $args"
  [ -e "$work/p.bmp" ] || [ -e "$work/p.jpg" ] && fail "a picture was written for: $args"
done
grep -q "cannot load" <("$tool" prepare "$work/missing.jpg" "$work/p.bmp" 2>&1) ||
  fail "no message for a missing picture"
expect 1 prepare --screen 150x100 "$pics/rgb24.bmp" "$work/no/such/folder/p.bmp"

# GIF frames far outside their logical screen: shown at the screen's size
# (the frame clipped away), within an address space of 160 MB where an
# offset once grew the picture to about 450 MB; a screen over the bitmap
# limit is refused. Sanitizer builds reserve far more address space for
# themselves, so there the limit is left out.
limit=163840
ldd "$tool" 2>/dev/null | grep -q 'libasan\|libtsan' && limit=unlimited
for case in "far_right 0,0,14,600" "far_below 0,0,100,80"; do
  set -- $case
  ( ulimit -v "$limit"; "$tool" prepare --screen 800x600 "$pics/$1.gif" "$work/g.bmp" ) \
    >"$work/out" 2>"$work/err" || fail "$1.gif: $(cat "$work/err")"
  [ "$(cat "$work/out")" = "$2" ] || fail "$1.gif: ContentRect $(cat "$work/out"), wanted $2"
done
( ulimit -v "$limit"; "$tool" prepare --screen 800x600 "$pics/huge_screen.gif" "$work/g.bmp" ) \
  >"$work/out" 2>"$work/err"
[ $? -eq 2 ] || fail "huge_screen.gif: not refused with exit 2 :: $(cat "$work/err")"

# Bad arguments: exit code 2.
expect 2 prepare --screen 0x100 "$pics/rgb24.bmp" "$work/p.bmp"
expect 2 prepare --screen 150x100 --size-mode 256 "$pics/rgb24.bmp" "$work/p.bmp"
expect 2 prepare --screen 150x100 --caption-xy 5 "$pics/rgb24.bmp" "$work/p.bmp"
expect 2 prepare --screen 150x100 "$pics/rgb24.bmp"
expect 2 prepare --screen 150x100 --color -1 "$pics/rgb24.bmp" "$work/p.bmp"

finish "orbeltool prepare"
