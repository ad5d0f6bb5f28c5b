// Exif orientation of JPEG, PNG, TIFF and WebP files. Cameras and phones
// store the sensor's pixels as they came and record in the Exif block (in a
// TIFF file, its own first directory) how to turn them; we apply that so
// portrait photos are shown upright.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "raster/bitmap.h"
#include "raster/geometry.h"
#include "raster/graphic.h"

namespace orbel {

// The orientation tag (1..8) of a JPEG file's first Exif block; 1 (as
// stored) when there is none or it cannot be read. Reads only within file.
int JpegExifOrientation(std::span<const uint8_t> file);
// The same for a PNG file's eXIf chunk, a WebP file's EXIF chunk and a TIFF
// file's first directory. Each reads only within file.
int PngExifOrientation(std::span<const uint8_t> file);
int WebpExifOrientation(std::span<const uint8_t> file);
int TiffFileOrientation(std::span<const uint8_t> file);

// The Exif block (the TIFF structure: byte order, directories) of a JPEG
// file's first Exif APP1 segment, a PNG file's eXIf chunk (without the
// "Exif\0\0" some writers put before it) and a WebP file's EXIF chunk; none
// when the file has none or its structure breaks off before it. The block
// lies within file; a TIFF file is such a block itself.
std::optional<std::span<const uint8_t>> JpegExifBlock(std::span<const uint8_t> file);
std::optional<std::span<const uint8_t>> PngExifBlock(std::span<const uint8_t> file);
std::optional<std::span<const uint8_t>> WebpExifBlock(std::span<const uint8_t> file);

// Orientations 5 to 8 turn the picture by a quarter: width and height swap.
inline bool OrientationSwapsAxes(int orientation) { return orientation >= 5 && orientation <= 8; }
inline Size OrientedSize(Size s, int orientation) {
  return OrientationSwapsAxes(orientation) ? Size{s.Height, s.Width} : s;
}

// The stored pixels turned upright. Orientation 1 or an unknown value
// returns src unchanged (moved, not copied).
Bitmap ApplyOrientation(Bitmap src, int orientation);
// The same for a graphic: its mask turns with its pixels.
TGraphic ApplyOrientation(TGraphic src, int orientation);

}  // namespace orbel
