// The direct styles 118 to 122: the cross-fade and the four rotations about
// a point one pixel outside a corner. They compute the whole frame pixel by
// pixel on the screen bitmap (which holds the old picture when they run), so
// the final step of a frame adds nothing to them.
#pragma once

#include <cstdint>

#include "pictureshow/compositor/compose_frame.h"
#include "raster/bitmap.h"

namespace orbel {

constexpr TShowStyle kCrossFadeStyle = 118;

constexpr bool IsPixelStyle(TShowStyle style) { return style >= 118 && style <= 122; }

// The rotations' angle in radians: a quarter turn at Progress 0, none at 100.
// Worked out in extended precision and handed on as a double.
double RotationAngle(uint8_t progress);

// Draws a direct style onto screen (same size as picture); does nothing for
// any other style number.
void DrawPixelStyle(TShowStyle style, Bitmap& screen, const Bitmap& picture, uint8_t progress);

// A direct style made straight from the old picture, in one pass: screen
// ends as copying old onto it and drawing the style would leave it (the
// cross-fade reads both pictures, a rotation copies from old only what the
// picture does not cover). All three of the same size.
void DrawPixelStyleFrom(TShowStyle style, Bitmap& screen, const Bitmap& old, const Bitmap& picture,
                        uint8_t progress);

}  // namespace orbel
