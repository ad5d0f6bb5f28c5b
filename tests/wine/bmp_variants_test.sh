#!/usr/bin/env bash
# Bitmap files decode the same on every build: the generator bmp_variants
# writes every variant (each layout a bitmap file or an icon's bitmap can
# have, damaged files that still give a defined picture, and malformed ones)
# into a folder; the Linux build decodes them (bmp_variants decode) and
# each Windows build does the same under Wine (codec_peer decode). The
# answers must agree line for line (the same picture size, or the same
# refusal) and the pictures and masks byte for byte. That the Linux
# pictures are the ones the generator drew is checked natively
# (tests/platform/bmp_variants_test.cpp).
. "$(dirname "$0")/lib.sh"

src="${ORBEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
variants="${ORBEL_LINUX_DIR:-$src/build/linux}/tests/bmp_variants"
[ -x "$variants" ] || fail "bmp_variants not built at $variants"

wine_setup
files="$WINE_TMP/files"
ref="$WINE_TMP/linux"
mkdir -p "$files" "$ref"
"$variants" write "$files" || fail "bmp_variants could not write the variants"
names=$(cd "$files" && ls)
count=$(echo "$names" | wc -l)
(cd "$files" && "$variants" decode "$ref" $names) >"$ref.log" || fail "the Linux decode failed"
[ "$(grep -c ' ok ' "$ref.log")" -gt 0 ] && [ "$(grep -c ' failed: ' "$ref.log")" -gt 0 ] ||
  fail "the Linux decode read all or none of the variants"

run_arch() {
  local dir="$1" label="$2"
  local out="$WINE_TMP/$label"
  peer_decode "$dir" "$label" $names
  local failures=0 name
  if ! diff -u "$ref.log" "$out.log" >&2; then
    echo "$label: the answers above differ from Linux's" >&2
    failures=$((failures + 1))
  fi
  for name in $(cd "$ref" && ls); do
    cmp -s "$ref/$name" "$out/$name" ||
      { echo "$label: $name differs from Linux's" >&2; failures=$((failures + 1)); }
  done
  [ "$(cd "$out" && ls | wc -l)" -eq "$(cd "$ref" && ls | wc -l)" ] ||
    { echo "$label: wrote other files than Linux" >&2; failures=$((failures + 1)); }
  [ "$failures" -eq 0 ] || fail "$label: $failures difference(s) from the Linux build"
  echo "$label: all $count variants ($(grep -c ' ok ' "$out.log") read, $(grep -c ' failed: ' "$out.log") refused) as on Linux, pixel for pixel"
}

for_each_windows_build run_arch
