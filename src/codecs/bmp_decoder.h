// Our one reader of Windows bitmaps, used by every build: the show's .bmp
// files, the bitmaps inside icons, and the pictures orbeltool composes
// frames from. The same bytes give the same pixels on Linux and on 32- and
// 64-bit Windows. The writer of bitmap files is in bmp_io.h.
//
// It trusts nothing in its input: sizes, offsets and counts are checked
// against the bytes given before they are used, and a picture whose pixels
// would exceed Bitmap::kMaxBytes is refused before it is allocated.
#pragma once

#include <cstdint>
#include <span>

#include "codecs/decoded_picture.h"

namespace orbel {

// Windows bitmap files: the core (OS/2 1.x) header, the OS/2 2.x header of
// 16 to 64 bytes, and the Windows headers of 40 bytes and every later
// version; 1, 2, 4 and 8 bits with a colour table of any length; 16 and 32
// bits plain or with any masks whose bits are each one run; 24 bits;
// bottom-up and top-down rows; RLE8 and RLE4; the pixel rows anywhere after
// the headers. The picture is opaque: a 32-bit file's fourth byte (or its
// alpha mask) is not its alpha.
//
// What the choices are, as docs/behaviour.md tells them:
// - a channel of n bits with value v becomes round(v * 255 / (2^n - 1));
//   a channel whose mask is empty is 0;
// - a colour index past the colour table the file holds is black;
// - pixels a run-length stream never writes are black; runs past the right
//   edge are dropped; a stream that moves past the top row ends there;
// - refused: rows cut short, a run-length stream that ends without any end,
//   embedded JPEG or PNG data, OS/2 Huffman and RLE24 coding, masks that
//   are not one run of bits, sizes over the bitmap limit.
Result<DecodedPicture> DecodeBmpBytes(std::span<const uint8_t> file);

// A device-independent bitmap as icons store it: the info header, colour
// table and rows, without the file header. With iconMask the stated height
// counts the colour rows and the AND-mask rows together; the mask becomes
// the picture's transparency (32-bit entries with an alpha channel use the
// alpha instead).
Result<DecodedPicture> DecodeDib(std::span<const uint8_t> dib, bool iconMask);

}  // namespace orbel
