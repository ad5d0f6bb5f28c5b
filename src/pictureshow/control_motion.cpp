// The picture-show control's side of the motion between transitions: the
// motion of the picture it shows, drawn into ScreenBitmap frame by frame.
// Only the picture's own rectangle is drawn and repainted; the show runner
// paces the frames.
#include <utility>

#include "pictureshow/orbelscreen.h"

namespace orbel {

void TCustomOrbelscreen::SetMotion(std::optional<TPictureMotion> motion) {
  nextMotion_ = std::move(motion);
}

void TCustomOrbelscreen::StartMotion(Bitmap& arriving) {
  motion_ = std::exchange(nextMotion_, std::nullopt);
  motionSize_ = arriving.GetSize();
  // Zooming out, the picture starts at its narrow view: the transition
  // brings it in there, so the first frame follows without a jump.
  if (motion_ && !motion_->Plan.ZoomIn) motion_->DrawFrame(0.0, arriving);
}

bool TCustomOrbelscreen::DrawMotion(double progress) {
  if (!motion_ || Busy() || Destroying()) return false;
  TBitmap& screen = *screenBitmap_;
  // Cleared, or sized for another picture since: not this motion's.
  if (screen.Empty() || screen.Pixels().GetSize() != motionSize_) return false;
  {
    CanvasLock lock(screen.Canvas);
    motion_->DrawFrame(progress, screen.Pixels());
  }
  // The caption is drawn again only over the picture: nothing else changed.
  InvalidatePictureRect(motion_->Source.At);
  if (!inPaint_) Update();
  return true;
}

}  // namespace orbel
