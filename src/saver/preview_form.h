// TPreviewForm: the main window of the preview mode, the small live picture
// in the system's display settings. It becomes a child of the window given
// on the command line, stretches its client area over it, and runs one show
// runner as a preview: the same pictures, order, interval and transitions
// as the full-screen show, without captions, background picture, music,
// cursor handling or any reaction to input.
//
// Given no parent window, it is an ordinary window "PreviewForm" at its
// design place and size.
#pragma once

#include <memory>

#include "platform/saver_system.h"
#include "raster/geometry.h"
#include "saver/run_orbelscreen.h"
#include "saver/saver_form_window.h"

namespace orbel {

inline constexpr char kPreviewFormCaption[] = "PreviewForm";
// Outer rectangle at design time (a sizeable frame with caption).
inline constexpr Rect kPreviewFormDesignBounds = Rect::FromXYWH(235, 129, 517, 392);

// FormCreate's placement inside a parent whose window rectangle has the
// size parentWindow, for a form whose outer and client sizes are outer and
// client: moved up and left by its whole frame and caption, so the client
// area starts a frame's thickness above and left of the parent's corner,
// and made 10 pixels larger than needed to the right and below. Frame and
// caption lie outside the parent, which clips them away; the client area
// covers the whole parent.
Rect PreviewBoundsInParent(Size outer, Size client, Size parentWindow);

class TPreviewForm {
 public:
  // window, system and the services must outlive the form.
  TPreviewForm(TSaverFormWindow& window, platform::SaverSystem& system,
               TShowServices services = ProcessShowServices());
  TPreviewForm(const TPreviewForm&) = delete;
  TPreviewForm& operator=(const TPreviewForm&) = delete;

  // The task-bar window hidden, the runner created (once) as a preview.
  void FormShow();

  TRunOrbelscreen* Runner() { return runner_.get(); }

 private:
  TSaverFormWindow& window_;
  platform::SaverSystem& system_;
  TShowServices services_;
  std::unique_ptr<TRunOrbelscreen> runner_;
};

}  // namespace orbel
