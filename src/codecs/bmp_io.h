// Windows bitmap files: a reader that trusts nothing in the file and a
// writer of plain 24-bit bitmaps.
//
// The reader parses the headers into BmpHeader, validates every size and
// offset against the data it was given, then hands the pixel rows to the
// decoder for the header's format. New formats plug in as another decoder
// in DecodePixels (bmp_io.cpp); the header checks stay shared.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "raster/bitmap.h"

namespace orbel {

struct BmpHeader {
  uint32_t PixelOffset = 0;  // where the pixel rows start in the file
  uint32_t InfoSize = 0;     // size of the info header (12, 40, 52, 56, 108, 124)
  int32_t Width = 0;
  int32_t Height = 0;        // always positive here; see TopDown
  bool TopDown = false;      // rows stored top row first (negative height in the file)
  uint16_t BitCount = 0;
  uint32_t Compression = 0;  // 0 = uncompressed
  uint32_t ImageSize = 0;    // as stated by the file (may be 0); never trusted
};

struct BmpReadResult {
  std::optional<Bitmap> Picture;  // set on success
  std::string Error;              // one line, set on failure
  bool Ok() const { return Picture.has_value(); }
};

// Parses and validates the file and info headers only.
std::optional<BmpHeader> ParseBmpHeader(std::span<const uint8_t> data, std::string& error);

// Decodes a whole bitmap file held in memory.
BmpReadResult ReadBmp(std::span<const uint8_t> data);
// Reads and decodes a file; files above kMaxBmpFileBytes are refused unread.
BmpReadResult ReadBmpFile(const std::string& path);
constexpr uint64_t kMaxBmpFileBytes = uint64_t{512} << 20;

// A 24-bit bottom-up bitmap file of the picture.
std::vector<uint8_t> EncodeBmp24(const Bitmap& picture);
// Writes EncodeBmp24's bytes; false with a one-line error on failure.
bool WriteBmpFile(const std::string& path, const Bitmap& picture, std::string& error);

}  // namespace orbel
