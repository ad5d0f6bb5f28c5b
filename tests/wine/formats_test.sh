#!/usr/bin/env bash
# Today's formats decode the same on every build: the Linux build (libpng,
# libtiff, libwebp, through bmp_variants decode) and each Windows build
# under Wine (the imaging component, through codec_peer decode) read the
# fixtures of tests/data/formats. PNG and TIFF must be read by every build,
# the lossless files pixel for pixel and mask for mask the same as on Linux.
# WebP is read on Windows only where the system has its codec: a Windows
# build that has none must refuse each WebP file with one line (the show
# then keeps the previous picture); one that reads them must give Linux's
# pixels for the lossless ones. The lossy WebP file is compared by its size.
# The last lines say which formats each build read.
. "$(dirname "$0")/lib.sh"

src="${ORBEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
files="$src/tests/data/formats"
decoder="${ORBEL_LINUX_DIR:-$src/build/linux}/tests/bmp_variants"
[ -x "$decoder" ] || fail "bmp_variants not built at $decoder"
LOSSY="lossy.webp"

wine_setup
ref="$WINE_TMP/linux"
mkdir -p "$ref" "$WINE_TMP/files"
names=$(cd "$files" && ls *.png *.tif *.tiff *.webp)
(cd "$files" && cp $names "$WINE_TMP/files/")
(cd "$files" && "$decoder" decode "$ref" $names) >"$ref.log" || fail "the Linux decode failed"
grep -q ' failed: ' "$ref.log" && { cat "$ref.log" >&2; fail "Linux refused a fixture"; }

read_kinds() {  # the extensions a decode log read
  grep ' ok ' "$1" | sed 's/^[^.]*\.\([a-z]*\) ok.*/\1/' | sed 's/tiff/tif/' | sort -u | tr '\n' ' '
}

run_arch() {
  local dir="$1" label="$2"
  local out="$WINE_TMP/$label"
  peer_decode "$dir" "$label" $names
  local failures=0 name line
  for name in $names; do
    line=$(grep "^$name " "$out.log")
    case "$name:$line" in
      *.webp:*" failed: WebP: "*)
        [ "$(echo "$line" | wc -l)" -eq 1 ] ||
          { echo "$label: $name refused in more than one line" >&2; failures=$((failures + 1)); }
        continue ;;
      *:*" ok "*) ;;
      *) echo "$label: $name: ${line:-no answer}" >&2; failures=$((failures + 1)); continue ;;
    esac
    [ "$line" = "$(grep "^$name " "$ref.log")" ] ||
      { echo "$label: $name: '$line', Linux: '$(grep "^$name " "$ref.log")'" >&2
        failures=$((failures + 1)); continue; }
    [ "$name" = "$LOSSY" ] && continue
    for f in "$name.bmp" "$name.mask.bmp"; do
      [ -f "$ref/$f" ] || [ -f "$out/$f" ] || continue
      cmp -s "$ref/$f" "$out/$f" ||
        { echo "$label: $f differs from Linux's" >&2; failures=$((failures + 1)); }
    done
  done
  [ "$failures" -eq 0 ] || fail "$label: $failures difference(s) from the Linux build"
  echo "$label reads: $(read_kinds "$out.log")(Linux: $(read_kinds "$ref.log"))"
  grep -q ' failed: ' "$out.log" && echo "$label refused: $(grep ' failed: ' "$out.log" | tr '\n' ';')"
  return 0
}

for_each_windows_build run_arch
