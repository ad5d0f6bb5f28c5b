#include "pictureshow/motion/motion_frames.h"

#include "platform/text_renderer.h"
#include "raster/blit.h"
#include "raster/view_resample.h"

namespace orbel {

void DrawMotionFrame(const TMotionSource& source, const RectF& view, Bitmap& frame,
                     PixelPath path) {
  ResampleView(source.Content, view, frame, source.At, path);
  if (source.Caption.empty()) return;
  const Rect box = Rect::FromXYWH(source.CaptionAt.X, source.CaptionAt.Y, source.CaptionSize.Width,
                                  source.CaptionSize.Height)
                       .Intersected(frame.Bounds());
  const Rect over = box.Intersected(source.At);
  if (over.IsEmpty()) return;
  // The whole line is drawn onto a copy of its box, so glyphs that cross
  // the picture's edge come out as they did; only the part over the
  // picture goes back (the rest of the box never changed).
  Bitmap scratch(box.Width(), box.Height());
  if (scratch.Empty()) return;
  CopyRect(scratch, scratch.Bounds(), frame, box);
  platform::DrawText(scratch, source.CaptionAt.X - box.Left, source.CaptionAt.Y - box.Top,
                     source.CaptionFont, source.Caption);
  CopyRect(frame, over, scratch, over.Offsetted(-box.Left, -box.Top));
}

}  // namespace orbel
