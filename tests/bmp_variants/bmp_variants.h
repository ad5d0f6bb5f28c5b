// A generator of bitmap files in every layout a bitmap file can have, each
// with the picture it must decode to, and of damaged files that must be
// refused. The native tests decode them in memory (tests/codecs/); the
// program bmp_variants writes them to a folder, so that the Wine test
// (tests/wine/bmp_variants_test.sh) can have both Windows builds decode the
// same bytes and compare their pixels with the Linux build's.
//
// The generator knows what it drew: palette pictures take the colours of
// the table entries their indexes name (black past the entries the file
// holds), bit-field pictures the n-bit values they store scaled to 8 bits
// as round(v * 255 / (2^n - 1)), run-length pictures the pixels their runs
// paint (black where none does).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster/graphic.h"

namespace orbel::testing {

struct BmpVariant {
  std::string Name;  // a file name: .bmp for bitmap files, .ico for icons
  std::vector<uint8_t> Bytes;
  TGraphic Expected;  // what it decodes to; empty for a file to refuse
};

// Files every build must read, with their pictures: every header, depth,
// colour table length, mask layout, row order and run-length feature, and
// damaged files whose damage leaves a defined picture (fields that lie
// about nothing the rows need, colour indexes past the table, runs past
// the edges).
std::vector<BmpVariant> ReadableBmpVariants();

// Files every build must refuse, with one line saying why.
std::vector<BmpVariant> MalformedBmpVariants();

}  // namespace orbel::testing
