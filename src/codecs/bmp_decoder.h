// Our one reader of Windows bitmaps: the show's .bmp files (on Linux; the
// Windows build still reads them through its imaging component), the
// bitmaps inside icons, and the pictures orbeltool composes frames from.
// The writer of bitmap files is in bmp_io.h.
//
// It trusts nothing in its input: sizes, offsets and counts are checked
// against the bytes given before they are used, and a picture whose pixels
// would exceed Bitmap::kMaxBytes is refused before it is allocated.
#pragma once

#include <cstdint>
#include <span>

#include "codecs/decoded_picture.h"

namespace orbel {

// Windows bitmap files: core (OS/2 1.x) and info headers of every later
// version; 1, 4 and 8 bits with a colour table, 16 and 32 bits plain or with
// bit-field masks, 24 bits; bottom-up and top-down rows; RLE8 and RLE4.
// The picture is opaque: a 32-bit file's fourth byte is not its alpha.
Result<DecodedPicture> DecodeBmpBytes(std::span<const uint8_t> file);

// A device-independent bitmap as icons store it: the info header, colour
// table and rows, without the file header. With iconMask the stated height
// counts the colour rows and the AND-mask rows together; the mask becomes
// the picture's transparency (32-bit entries with an alpha channel use the
// alpha instead).
Result<DecodedPicture> DecodeDib(std::span<const uint8_t> dib, bool iconMask);

}  // namespace orbel
