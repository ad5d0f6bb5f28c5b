#include "pictureshow/compositor/instant_style.h"

namespace orbel {

uint8_t RunInstantStyle(const FrameInput& in, const FrameEvents& events) {
  if (events.OnCustomDraw) {
    events.OnCustomDraw();
    return in.Progress;
  }
  // Moving the position to the end is all it takes: the final step of the
  // frame then draws the whole new picture (the clip region of the whole
  // frame that an instant cut would draw through is not needed for that),
  // and the driver stops at 100.
  return 100;
}

}  // namespace orbel
