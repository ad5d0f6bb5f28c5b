#!/bin/bash
# orbeltool prepare: the prepared picture's size and ContentRect for each
# fitting mode, padding after a previous picture, backgrounds and captions;
# clear refusals of pictures that do not load and of bad arguments.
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
# A tiled background or a caption makes the picture control-sized.
check 0,0,7,5 150x100 --screen 150x100 --background "$pics/pal4.bmp" --background-kind 1 \
  "$pics/rgb24.bmp"
check 0,0,7,5 150x100 --screen 150x100 --caption "Sunset" --caption-pos 1 --font-size 10 \
  "$pics/rgb24.bmp"

# Pictures that do not load: a clear message and exit code 1.
for bad in "$work/missing.jpg" "$pics/reference_as.png" "$pics/placeable.wmf"; do
  expect 1 prepare --screen 150x100 "$bad" "$work/p.bmp"
  grep -q "cannot load" "$work/err" || fail "no message for $bad: $(cat "$work/err")"
  [ -e "$work/p.bmp" ] && fail "$bad: a picture was written"
done
expect 1 prepare --screen 150x100 --background "$work/missing.bmp" --background-kind 1 \
  "$pics/rgb24.bmp" "$work/p.bmp"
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
[ $? -eq 1 ] || fail "huge_screen.gif: not refused with exit 1 :: $(cat "$work/err")"

# Bad arguments: exit code 2.
expect 2 prepare "$pics/rgb24.bmp" "$work/p.bmp"
expect 2 prepare --screen 0x100 "$pics/rgb24.bmp" "$work/p.bmp"
expect 2 prepare --screen 150x100 --size-mode 256 "$pics/rgb24.bmp" "$work/p.bmp"
expect 2 prepare --screen 150x100 --caption-xy 5 "$pics/rgb24.bmp" "$work/p.bmp"
expect 2 prepare --screen 150x100 "$pics/rgb24.bmp"
expect 2 prepare --screen 150x100 --color -1 "$pics/rgb24.bmp" "$work/p.bmp"

finish "orbeltool prepare"
