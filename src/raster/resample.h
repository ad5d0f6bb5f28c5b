// Good-quality resizing of a whole Bitmap, for fitting pictures to the
// screen and stretching background images. Shrinking averages the covered
// area of the source (no aliasing on large photos); enlarging interpolates
// bilinearly. The two axes are handled independently, so a picture can
// shrink in one and grow in the other.
//
// The transitions' per-frame copies do not come through here: they stay
// nearest-pixel for speed.
#pragma once

#include <cstdint>
#include <optional>

#include "raster/bitmap.h"
#include "raster/pixel_path.h"

namespace orbel {

// Returns src resized to width x height, or nullopt when that size is not
// allowed (see Bitmap::SizeAllowed) or src is empty.
std::optional<Bitmap> Resample(const Bitmap& src, int32_t width, int32_t height);

// The same on the given path (an unavailable one runs Plain), so that the
// tests reach every path the processor has.
std::optional<Bitmap> Resample(const Bitmap& src, int32_t width, int32_t height, PixelPath path);

// The same with plain scalar loops only; every vector path must give
// exactly this.
std::optional<Bitmap> ResampleScalar(const Bitmap& src, int32_t width, int32_t height);

}  // namespace orbel
