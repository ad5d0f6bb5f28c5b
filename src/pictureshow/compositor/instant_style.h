// Style 0: the frame is drawn by the owner's custom-draw handler when one is
// assigned; without one the new picture replaces the old at once and the
// transition ends with this frame.
#pragma once

#include "pictureshow/compositor/compose_frame.h"

namespace orbel {

// Runs style 0's rule on the frame (the screen holds the old picture);
// returns the position the frame ends at.
[[nodiscard]] uint8_t RunInstantStyle(const FrameInput& in, const FrameEvents& events);

}  // namespace orbel
