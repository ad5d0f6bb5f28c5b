#!/usr/bin/env bash
# A JPEG file larger than the bitmap limit (12000 x 9000, 324 MB at full
# size) is shown by the Windows builds as by the Linux one: decoded at the
# reduced scale the show needs, never whole. codec_peer.exe prepares it
# under Wine and orbeltool prepare natively on a control of the same size;
# the two must agree within the decoders' rounding. The file is made here,
# not stored. (A build that refused every JPEG over the limit, whatever the
# scale it is shown at, fails here with "picture too large".)
. "$(dirname "$0")/lib.sh"

src="${ORBEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
tool="${ORBEL_LINUX_DIR:-$src/build/linux}/tools/orbeltool/orbeltool"
[ -x "$tool" ] || fail "orbeltool not built at $tool"

SCREEN=800x600
COLOR=0x336699
TOLERANCE=12

wine_setup
files="$WINE_TMP/files"
mkdir -p "$files" "$WINE_TMP/linux"
# Colour bands and a grid of lines, so a wrong row, column or scale shows.
convert -size 12000x9000 gradient:'#204080-#e0c060' \
  -fill '#c02020' -draw 'rectangle 0,0 3999,2999' -fill '#20a040' -draw 'rectangle 8000,6000 11999,8999' \
  -quality 85 "$files/large.jpg" || fail "could not make the large JPEG"
[ "$(identify -format '%wx%h' "$files/large.jpg")" = 12000x9000 ] || fail "the large JPEG has the wrong size"

"$tool" prepare --screen "$SCREEN" --color $((COLOR)) "$files/large.jpg" "$WINE_TMP/linux/large.bmp" \
  >"$WINE_TMP/linux/large.rect" || fail "orbeltool prepare refused the large JPEG"

peak_difference() {
  compare -metric PAE "$1" "$2" null: 2>&1 |
    sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p' | awk '{printf "%d\n", $1 * 255 + 0.5}'
}

run_arch() {
  local dir="$1" label="$2"
  local peer="$dir/tests/win32/codec_peer.exe" work="$WINE_TMP/$label"
  [ -f "$peer" ] || fail "$label: $peer not built"
  mkdir -p "$work/out"
  cp "$files/large.jpg" "$work/"
  (cd "$work" && wine_run 300 "$peer" prepare "$SCREEN" "$COLOR" out large.jpg) >"$work/log.crlf" ||
    { cat "$work/log.crlf" >&2; fail "$label: codec_peer refused the large JPEG"; }
  local line
  line=$(tr -d '\r' <"$work/log.crlf" | grep '^large.jpg ')
  [ "$line" = "large.jpg ok $(cat "$WINE_TMP/linux/large.rect")" ] ||
    fail "$label: $line, Linux: ok $(cat "$WINE_TMP/linux/large.rect")"
  local peak
  peak=$(peak_difference "$work/out/large.jpg.bmp" "$WINE_TMP/linux/large.bmp")
  echo "$label: large.jpg: largest difference $peak (allowed $TOLERANCE)"
  [ -n "$peak" ] && [ "$peak" -le "$TOLERANCE" ] || fail "$label: the large JPEG differs from Linux"
}

for_each_windows_build run_arch
