/*
 * Places the preview over its parent window and makes its one show runner when it is first shown.
 */
#include "saver/preview_form.h"

namespace orbel {

Rect PreviewBoundsInParent(Size outer, Size client, Size parentWindow) {
  // Both offsets are negative: outer 517x392 with client 509x358 gives left -8 and top -34, and a
  // 200x150 parent then yields 218 by 194.
  const int32_t top = client.Height - outer.Height;
  const int32_t left = client.Width - outer.Width;
  return Rect::FromXYWH(left, top, parentWindow.Width - left + 10, parentWindow.Height - top + 10);
}

TPreviewForm::TPreviewForm(TSaverFormWindow& window, platform::SaverSystem& system,
                           TShowServices services)
    : window_(window), system_(system), services_(services) {}

void TPreviewForm::FormShow() {
  system_.HideApplicationWindow();
  // A second showing keeps the one runner.
  if (!runner_)
    runner_ = std::make_unique<TRunOrbelscreen>(window_.Client(), TShowWindow::kPreview, services_);
}

}  // namespace orbel
