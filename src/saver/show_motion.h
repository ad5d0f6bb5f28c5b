// The pace of a show's motion ([Extras] Motion): while the interval runs,
// a timer of its own draws the shown picture's motion frames into the
// control, at most MotionFps a second.
//
// Frames are numbered k = 0, 1, ... at k frame periods after the interval
// began, on the control's clock, and frame k shows the motion at
// MotionProgress(k periods, interval): the frames the tool renders. Frame
// k is drawn when its moment has come, never before; a late timer draws
// the frame due now and skips those it missed, and the timer is set for
// the next frame's own moment, so lateness never adds up and no more
// frames are drawn than periods have passed. Frame 0 is what the
// transition left on the screen; the last is the end of the motion
// (progress 1), after which the timer stops.
#pragma once

#include <cstdint>
#include <optional>

#include "components/timer.h"
#include "pictureshow/orbelscreen.h"

namespace orbel {

class TShowMotion {
 public:
  // control must outlive this.
  explicit TShowMotion(TCustomOrbelscreen& control);
  TShowMotion(const TShowMotion&) = delete;
  TShowMotion& operator=(const TShowMotion&) = delete;

  // The shown picture's motion from now over intervalMs, at most fps
  // frames a second. Nothing without a motion on the control or for an
  // interval of no length.
  void Start(uint32_t intervalMs, int32_t fps);
  // No further frames: the picture stays as it is.
  void Stop();
  // Paused: the frames stop where they are; Resume goes on from the same
  // frame, as if no time had passed.
  void Hold();
  void Resume();
  bool Running() const { return timer_.Enabled(); }

 private:
  void Tick();
  // The timer set for the next frame's moment, elapsed ms into the motion.
  void Arm(uint32_t elapsed);

  TCustomOrbelscreen& control_;
  TTimer timer_;
  uint32_t periodMs_ = 0;
  uint32_t intervalMs_ = 0;
  // The clock at frame 0, and the last frame drawn.
  uint32_t start_ = 0;
  uint64_t frame_ = 0;
  // While held: how far into the motion it was held.
  std::optional<uint32_t> heldAt_;
};

}  // namespace orbel
