// Per-pixel operations of the cross-fade and the rotating transitions.
//
// Both run over every pixel of every frame, so they have vector paths where
// the target has SSE2. The plain scalar forms are kept beside them (they are
// what builds without SSE2 run) and the tests hold the two equal.
#pragma once

#include <cstdint>

#include "raster/bitmap.h"

namespace orbel {

// Cross-fade in place: every colour byte of target (over source's size,
// clipped to target) becomes
//     target * (100 - percent) / 100 + source * percent / 100
// with each quotient truncated separately. percent is clamped to 0..100.
void BlendBitmaps(Bitmap& target, const Bitmap& source, int32_t percent);

// Rotation by inverse mapping: frame pixel (x, y) shows source pixel
//     sx = cx + nearest(u cos a - v sin a),  sy = cy + nearest(u sin a + v cos a)
// with u = x - cx, v = y - cy, nearest rounding ties to even, sine and cosine
// and the products taken in extended precision. Pixels whose source lies
// outside the picture keep their value.
void RotateInto(Bitmap& target, const Bitmap& source, int32_t cx, int32_t cy, double angle);

// The plain forms: one byte, one pixel at a time, straight from the rules.
void BlendBitmapsScalar(Bitmap& target, const Bitmap& source, int32_t percent);
void RotateIntoScalar(Bitmap& target, const Bitmap& source, int32_t cx, int32_t cy, double angle);

}  // namespace orbel
