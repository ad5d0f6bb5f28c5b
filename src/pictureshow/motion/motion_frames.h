// Drawing one frame of a picture's motion: the part of the picture in view
// (motion_path.h), scaled into the picture's rectangle, with the caption
// drawn over it where it always stands. The show and the tool draw every
// motion frame through here, so what the tool renders is what the show
// puts on screen.
#pragma once

#include <string>

#include "raster/bitmap.h"
#include "raster/font.h"
#include "raster/geometry.h"
#include "raster/pixel_path.h"

namespace orbel {

// What a prepared picture's motion is drawn from, kept when it was
// prepared: its own pixels before the caption went over them, and where
// they and the caption lie in the prepared picture.
struct TMotionSource {
  // The picture's pixels as placed (fitted, before the caption).
  Bitmap Content;
  // Where Content lies in the prepared picture (its size is Content's).
  Rect At{0, 0, 0, 0};
  // The caption line drawn over the prepared picture, empty for none: its
  // text, font, the top-left corner of its line cell there and the
  // cell's size (measured once, not at every frame).
  std::string Caption;
  TFont CaptionFont;
  Point CaptionAt{0, 0};
  Size CaptionSize{0, 0};
};

// Draws the motion frame showing view (Content's pixel coordinates) into
// frame, a copy of the prepared picture: only source.At changes. The
// caption is drawn again only where it lies over At, on the fresh pixels,
// so it looks exactly as in the prepared picture. The whole view draws the
// prepared picture itself, byte for byte.
void DrawMotionFrame(const TMotionSource& source, const RectF& view, Bitmap& frame,
                     PixelPath path = BestPixelPath());

}  // namespace orbel
