// Writing Windows bitmap files: plain 24-bit bottom-up bitmaps, the format
// every reader takes. (Reading any bitmap file is DecodeBmpBytes,
// codecs/bmp_decoder.h.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster/bitmap.h"

namespace orbel {

// A 24-bit bottom-up bitmap file of the picture.
std::vector<uint8_t> EncodeBmp24(const Bitmap& picture);

// Writes EncodeBmp24's bytes to a new file beside path and renames it over
// path, so a failed write leaves any old file whole; false with a one-line
// error on failure.
bool WriteBmpFile(const std::string& path, const Bitmap& picture, std::string& error);

}  // namespace orbel
