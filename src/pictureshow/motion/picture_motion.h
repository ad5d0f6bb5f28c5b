// One prepared picture's motion: what it is drawn from, where it goes and
// how far it zooms. The control holds one for the picture it shows; the
// tool draws the same frames from the same three things.
#pragma once

#include <cstdint>

#include "pictureshow/motion/motion_frames.h"
#include "pictureshow/motion/motion_path.h"
#include "raster/bitmap.h"
#include "raster/geometry.h"
#include "raster/pixel_path.h"

namespace orbel {

struct TPictureMotion {
  TMotionSource Source;
  TMotionPlan Plan;
  // [Extras] MotionZoom (MotionView clamps it).
  int32_t ZoomPercent = 12;

  // The part of the picture in view at progress (0 the interval's start,
  // 1 its end).
  RectF View(double progress) const;
  // Draws the frame at progress into frame: the prepared picture, or what
  // shows it (a motion frame drawn before), of the prepared picture's size.
  // Only Source.At and the caption over it change. A frame that Source.At
  // does not fit in is left alone.
  void DrawFrame(double progress, Bitmap& frame, PixelPath path = BestPixelPath()) const;
};

}  // namespace orbel
