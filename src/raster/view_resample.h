// Drawing a moving view of a picture: the part of a source bitmap inside a
// fractional rectangle, scaled to fill a rectangle of the destination, once
// per frame. Bilinear, with 8-bit fixed-point weights, so every path gives
// the same bytes: each destination pixel's centre is mapped into the view,
// the two source rows around it are blended first, then the two columns:
//
//   v   = (top * (256 - fy) + bottom * fy + 128) >> 8
//   out = (v[x0] * (256 - fx) + v[x0 + 1] * fx + 128) >> 8
//
// A view that is the whole source, drawn at the source's size, copies it
// byte for byte (every weight is 0). Coordinates outside the source are
// clamped to its edge pixels.
#pragma once

#include "raster/bitmap.h"
#include "raster/geometry.h"
#include "raster/pixel_path.h"

namespace orbel {

// Draws view (src pixel coordinates) of src into dst's rectangle to,
// clipped to dst. Nothing when src is empty, the view has no area or to
// misses dst.
void ResampleView(const Bitmap& src, const RectF& view, Bitmap& dst, const Rect& to,
                  PixelPath path = BestPixelPath());

}  // namespace orbel
