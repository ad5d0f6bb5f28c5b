/*
 * Binds a picture's motion source, plan and zoom to MotionView and DrawMotionFrame.
 */
#include "pictureshow/motion/picture_motion.h"

namespace orbel {

RectF TPictureMotion::View(double progress) const {
  return MotionView(Source.Content.GetSize(), progress, ZoomPercent, Plan);
}

void TPictureMotion::DrawFrame(double progress, Bitmap& frame, PixelPath path) const {
  // Skips empty content, and any Source.At reaching past frame's edges.
  if (Source.Content.Empty() || Source.At.Intersected(frame.Bounds()) != Source.At) return;
  DrawMotionFrame(Source, View(progress), frame, path);
}

}  // namespace orbel
