#!/usr/bin/env bash
# The Windows picture decoders against the Linux ones: codec_peer.exe loads
# and prepares each fixture under Wine (Windows Imaging Component for JPEG,
# GIF and icons' PNG images, our own reader for bitmaps, GDI for metafiles
# and caption text) and orbeltool prepare does the same natively, on a
# control of the same size and colour. (Every layout of bitmap file is
# compared in bmp_variants_test.sh.) Bitmaps, GIF files and icons
# must come out pixel for pixel the same; JPEG files close (the decoders'
# rounding differs, and Linux may decode a large photo at a reduced scale).
# Metafiles, which Linux does not show, must show their two squares on the
# control's colour. Files that cannot be loaded, and damaged copies of
# every kind, must fail without touching the picture (or crashing), and GDI
# caption text must land where its measured box says.
. "$(dirname "$0")/lib.sh"

src="${ORBEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
pics="$src/tests/data/pictures"
tool="${ORBEL_LINUX_DIR:-$src/build/linux}/tools/orbeltool/orbeltool"
[ -x "$tool" ] || fail "orbeltool not built at $tool"

SCREEN=150x100
COLOR=0x336699          # 0xBBGGRR: R 0x99, G 0x66, B 0x33
COLOR_RGB="153,102,51"
# Largest channel difference allowed per fixture: 0 for lossless files.
declare -A TOLERANCE=(
  [rgb24.bmp]=0 [rle8.bmp]=0 [pal4.bmp]=0 [pal8.bmp]=0 [mono1.bmp]=0
  [argb32.bmp]=0 [rgb565.bmp]=0 [rgb555.bmp]=0
  [transparent.gif]=0 [interlaced.gif]=0 [offset_frame.gif]=0 [animated.gif]=0
  [far_right.gif]=0 [far_below.gif]=0
  [two_sizes.ico]=0 [png_entry.ico]=0
  [gradient.jpg]=12 [photo400.jpg]=12 [rotated6.jpg]=12
)
METAFILES="placeable.wmf plain.wmf picture.emf"
MANGLED="rgb24.bmp rle8.bmp pal4.bmp argb32.bmp transparent.gif offset_frame.gif interlaced.gif
  two_sizes.ico png_entry.ico gradient.jpg photo400.jpg $METAFILES"
# Inside points of the metafiles' picture (48 x 24): red square, blue
# square, the gap between them and two corners left unpainted.
METAFILE_POINTS="12,12=255,0,0 36,12=0,0,255 24,12=$COLOR_RGB 1,1=$COLOR_RGB 46,22=$COLOR_RGB"

wine_setup
ref="$WINE_TMP/linux"
mkdir -p "$ref"
for name in "${!TOLERANCE[@]}"; do
  "$tool" prepare --screen "$SCREEN" --color $((COLOR)) "$pics/$name" "$ref/$name.bmp" \
    >"$ref/$name.rect" || fail "orbeltool prepare failed on $name"
done

# Max channel difference of two same-size pictures, 0-255.
peak_difference() {
  local out
  out=$(compare -metric PAE "$1" "$2" null: 2>&1)
  echo "$out" | sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p' | awk '{printf "%d\n", $1 * 255 + 0.5}'
}

run_arch() {
  local dir="$1" label="$2"
  local peer="$dir/tests/win32/codec_peer.exe"
  [ -f "$peer" ] || fail "$label: $peer not built"
  local work="$WINE_TMP/$label"
  mkdir -p "$work/out"
  cp "$pics"/* "$work/"
  # Files that must fail: cut short, empty, another type under the name,
  # a type nobody claims, and no file at all.
  head -c 300 "$pics/photo400.jpg" >"$work/cut.jpg"
  : >"$work/empty.bmp"
  cp "$pics/reference.png" "$work/png_named.gif"
  head -c 40 "$pics/two_sizes.ico" >"$work/cut.ico"
  local bad="cut.jpg empty.bmp png_named.gif cut.ico reference_as.png missing.bmp huge_screen.gif"

  local files name failures=0
  files=$(printf '%s ' "${!TOLERANCE[@]}" $METAFILES $bad)
  # The program's text output has Windows line ends.
  (cd "$work" && wine_run 120 "$peer" prepare "$SCREEN" "$COLOR" out $files) >"$work/log.crlf" ||
    { cat "$work/log.crlf" >&2; fail "$label: codec_peer prepare failed"; }
  tr -d '\r' <"$work/log.crlf" >"$work/log"

  for name in "${!TOLERANCE[@]}"; do
    local line ours theirs rect
    line=$(grep "^$name " "$work/log")
    if [ "${line#"$name ok "}" = "$line" ]; then
      echo "$label: $name: $line" >&2
      failures=$((failures + 1))
      continue
    fi
    rect=$(cat "$ref/$name.rect")
    [ "${line#"$name ok "}" = "$rect" ] ||
      { echo "$label: $name: ContentRect ${line#"$name ok "}, Linux $rect" >&2; failures=$((failures + 1)); }
    ours="$ref/$name.bmp"
    theirs="$work/out/$name.bmp"
    if [ "$(identify -format '%wx%h' "$theirs")" != "$(identify -format '%wx%h' "$ours")" ]; then
      echo "$label: $name: size $(identify -format '%wx%h' "$theirs"), Linux $(identify -format '%wx%h' "$ours")" >&2
      failures=$((failures + 1))
      continue
    fi
    local peak
    peak=$(peak_difference "$theirs" "$ours")
    echo "$label: $name: largest difference $peak (allowed ${TOLERANCE[$name]})"
    [ -n "$peak" ] && [ "$peak" -le "${TOLERANCE[$name]}" ] || failures=$((failures + 1))
  done

  for name in $METAFILES; do
    local out="$work/out/$name.bmp" point
    if ! grep -q "^$name ok " "$work/log"; then
      echo "$label: $name: $(grep "^$name " "$work/log")" >&2
      failures=$((failures + 1))
      continue
    fi
    [ "$(identify -format '%wx%h' "$out")" = "48x24" ] ||
      { echo "$label: $name: size $(identify -format '%wx%h' "$out"), expected 48x24" >&2; failures=$((failures + 1)); }
    for point in $METAFILE_POINTS; do
      local at="${point%=*}" want="${point#*=}" got
      got=$(pixel "$out" "${at%,*}" "${at#*,}")
      [ "$got" = "$want" ] ||
        { echo "$label: $name: pixel $at is $got, expected $want" >&2; failures=$((failures + 1)); }
    done
    echo "$label: $name: checked"
  done

  for name in $bad; do
    grep -q "^$name failed: " "$work/log" ||
      { echo "$label: $name should have failed: $(grep "^$name" "$work/log")" >&2; failures=$((failures + 1)); }
  done
  grep "replaced the picture" "$work/log" >&2 && failures=$((failures + 1))

  # Damaged copies of every kind of file: no crash, no hang, and a failed
  # load keeps the picture.
  mkdir -p "$work/mangled"
  (cd "$work" && wine_run 300 "$peer" mangle mangled $MANGLED) >"$work/mangle.log" 2>&1 ||
    { tail -n 5 "$work/mangle.log" >&2; echo "$label: damaged files broke the decoders" >&2; failures=$((failures + 1)); }
  tr -d '\r' <"$work/mangle.log" | sed "s/^/$label: /"

  (cd "$work" && wine_run 60 "$peer" caption) >"$work/caption.log" ||
    { cat "$work/caption.log" >&2; failures=$((failures + 1)); }
  sed "s/^/$label: /" "$work/caption.log"

  [ "$failures" -eq 0 ] || fail "$label: $failures difference(s) between the Windows and the Linux decoders"
  echo "$label: ok"
}

for_each_windows_build run_arch
