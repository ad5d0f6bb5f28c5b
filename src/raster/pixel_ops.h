// Per-pixel operations of the cross-fade and the rotating transitions.
//
// Both run over every pixel of every frame. The cross-fade has vector paths
// (SSE2, and AVX2 where the processor has it, chosen at run time); the
// rotation steps its source positions in fixed point, finds each row's run of
// pixels shown from the picture exactly at its ends, and walks the frame in
// tiles so that its slanted reads of the picture stay within a few cache
// lines and pages. The plain scalar forms are kept
// beside them (they are what builds without vector paths run) and the tests
// hold every path equal to them.
#pragma once

#include <cstdint>

#include "raster/bitmap.h"
#include "raster/pixel_path.h"

namespace orbel {

// Cross-fade in place: every colour byte of target (over source's size,
// clipped to target) becomes
//     target * (100 - percent) / 100 + source * percent / 100
// with each quotient truncated separately. percent is clamped to 0..100.
void BlendBitmaps(Bitmap& target, const Bitmap& source, int32_t percent);

// Cross-fade into a third bitmap, in one pass: every colour byte of target
// (over the size common to the three) becomes
//     from * (100 - percent) / 100 + to * percent / 100
// the same as copying from into target and blending to in place. percent is
// clamped to 0..100; the rest of target keeps its value. target may be from
// or to.
void BlendBitmapsInto(Bitmap& target, const Bitmap& from, const Bitmap& to, int32_t percent);
// The same on the given path (an unavailable one runs Plain), so that the
// tests reach every path the processor has.
void BlendBitmapsInto(Bitmap& target, const Bitmap& from, const Bitmap& to, int32_t percent,
                      PixelPath path);

// Rotation by inverse mapping: frame pixel (x, y) shows source pixel
//     sx = cx + nearest(u cos a - v sin a),  sy = cy + nearest(u sin a + v cos a)
// with u = x - cx, v = y - cy, nearest rounding ties to even, sine and cosine
// and the products taken in extended precision. Pixels whose source lies
// outside the picture keep their value.
void RotateInto(Bitmap& target, const Bitmap& source, int32_t cx, int32_t cy, double angle);
// The rotation made straight from the old picture, in one pass: target ends
// as copying old onto it and rotating source into it would leave it. Three
// bitmaps of one size make the one-pass form; any other sizes copy first.
void RotateIntoFrom(Bitmap& target, const Bitmap& old, const Bitmap& source, int32_t cx, int32_t cy,
                    double angle);
// The same on the given path (AVX2 or the plain stepping; Sse2 and an
// unavailable path run the plain stepping), for the tests.
void RotateIntoFrom(Bitmap& target, const Bitmap& old, const Bitmap& source, int32_t cx, int32_t cy,
                    double angle, PixelPath path);

// The plain forms: one byte, one pixel at a time, straight from the rules.
void BlendBitmapsScalar(Bitmap& target, const Bitmap& source, int32_t percent);
void RotateIntoScalar(Bitmap& target, const Bitmap& source, int32_t cx, int32_t cy, double angle);

}  // namespace orbel
