// The Linux picture decoders, one per kind of file, working on the file's
// bytes in memory. DecodePicture (platform/picture_decoders.h) picks one;
// tests and fuzzers call them directly. Bitmap files go to our own reader,
// DecodeBmpBytes (codecs/bmp_decoder.h).
//
// Every reader trusts nothing in its input: sizes, offsets and counts are
// checked against the bytes given before they are used, and a picture whose
// pixels would exceed Bitmap::kMaxBytes is refused before it is allocated.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/picture_decoders.h"

namespace orbel::platform {

// Icon files: the largest entry, the deepest among equally large ones;
// bitmap and PNG entries.
Result<DecodedPicture> DecodeIcoBytes(std::span<const uint8_t> file);

// PNG data (icons store large images this way). Alpha becomes the mask,
// unless every pixel is opaque.
Result<DecodedPicture> DecodePngBytes(std::span<const uint8_t> data);

// PNG files: as PNG data, then fully transparent pixels black and the Exif
// orientation of an eXIf chunk applied (codecs/decoding_policy.h).
Result<DecodedPicture> DecodePngFile(std::span<const uint8_t> file);

// TIFF files: the first picture, alpha as the mask, then finished as PNG
// files are (its own orientation tag applied).
Result<DecodedPicture> DecodeTiffBytes(std::span<const uint8_t> file);

// WebP files: a still picture, lossy or lossless, alpha as the mask, then
// finished as PNG files are (an EXIF chunk's orientation applied).
Result<DecodedPicture> DecodeWebpBytes(std::span<const uint8_t> file);

// GIF files: the first frame on the logical screen.
Result<DecodedPicture> DecodeGifBytes(std::span<const uint8_t> file);

// JPEG files, Exif orientation applied (see DecodePicture). With
// DecodeFit::Fit, a picture stored upright that the minimum size shrinks
// is resampled to that size as its rows are decoded.
Result<DecodedPicture> DecodeJpegBytes(std::span<const uint8_t> file,
                                       const MinimumSizeFn& minimumSize = {},
                                       DecodeFit fit = DecodeFit::Cover);

}  // namespace orbel::platform
