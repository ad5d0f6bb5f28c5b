/*
 * Draws a picture's motion frames on a timer of its own, pacing them against the control's tick
 * clock. Start records the clock at frame 0. Each Tick draws the newest frame that is due and
 * re-arms the timer for the next frame's moment. Hold stores the elapsed time, and Resume shifts
 * start_ back by that time so frame numbering carries on.
 */
#include "saver/show_motion.h"

#include "pictureshow/motion/motion_path.h"

namespace orbel {

TShowMotion::TShowMotion(TCustomOrbelscreen& control) : control_(control) {
  // The timer stays off until Start arms it.
  timer_.SetEnabled(false);
  timer_.SetOnTimer([this](TTimer*) { Tick(); });
}

void TShowMotion::Start(uint32_t intervalMs, int32_t fps) {
  // Stopping first drops any held position, so a restart never resumes an old hold.
  Stop();
  if (intervalMs == 0 || !control_.Motion()) return;
  periodMs_ = MotionFramePeriodMs(fps);
  intervalMs_ = intervalMs;
  start_ = control_.Ticks().GetTickCount();
  frame_ = 0;
  timer_.SetInterval(periodMs_);
  timer_.SetEnabled(true);
}

void TShowMotion::Stop() {
  timer_.SetEnabled(false);
  heldAt_.reset();
}

void TShowMotion::Hold() {
  if (!timer_.Enabled()) return;
  timer_.SetEnabled(false);
  heldAt_ = control_.Ticks().GetTickCount() - start_;
}

void TShowMotion::Resume() {
  if (!heldAt_) return;
  // Moving start_ back by the held time makes the next elapsed value begin at heldAt_, so the
  // paused time is skipped.
  start_ = control_.Ticks().GetTickCount() - *heldAt_;
  Arm(*heldAt_);
  heldAt_.reset();
  timer_.SetEnabled(true);
}

void TShowMotion::Arm(uint32_t elapsed) {
  // With a period of 40, frame_ 2 and elapsed 95, the next frame is due at 120, so the timer is
  // set to 25 ms. An overdue frame gets 1 ms, so the timer still fires.
  const uint64_t next = (frame_ + 1) * periodMs_;
  timer_.SetInterval(next > elapsed ? static_cast<uint32_t>(next - elapsed) : 1);
}

void TShowMotion::Tick() {
  // The clock wraps after 49 days; the difference does not.
  const uint32_t elapsed = control_.Ticks().GetTickCount() - start_;
  // With elapsed 130 and a period of 40, this gives frame 3. The frames missed in between are
  // never drawn.
  const uint64_t frame = elapsed / periodMs_;
  if (frame > frame_) {
    frame_ = frame;
    const double progress = MotionProgress(frame * periodMs_, intervalMs_);
    // A transition started, or the picture went: the motion is over.
    if (!control_.DrawMotion(progress) || progress >= 1.0) {
      timer_.SetEnabled(false);
      return;
    }
  }
  Arm(elapsed);
}

}  // namespace orbel
