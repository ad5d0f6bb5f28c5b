// A picture's motion as the show draws it between two transitions: frame
// k at k frame periods into the interval, each drawn from the prepared
// picture's motion source with the one frame drawer the show uses, so the
// frames here are the frames the screen shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/result.h"
#include "pictureshow/motion/motion_path.h"
#include "pictureshow/motion/picture_motion.h"
#include "raster/bitmap.h"

namespace orbeltool {

// When the frames of one interval fall: every PeriodMs, numbered 0 to
// LastFrame, the last one the first at or past the interval's end (so it
// shows the motion's end, progress 1). An interval of no length has the
// one frame 0.
struct MotionTiming {
  uint32_t PeriodMs = 1;
  uint64_t IntervalMs = 0;
  uint32_t LastFrame = 0;
};
// From MotionFps and ImageInterval (seconds, negative counts as 0).
MotionTiming MotionTimingOf(int32_t fps, int32_t intervalSeconds);

// Receives each frame in turn with its number and progress; a failure
// stops the run and is handed back.
using MotionFrameSink =
    std::function<orbel::Result<void>(uint32_t k, double progress, const orbel::Bitmap& frame)>;

// Draws every frame of motion, the motion of prepared (the prepared
// picture).
orbel::Result<void> RenderMotion(const orbel::TPictureMotion& motion, const orbel::Bitmap& prepared,
                                 const MotionTiming& timing, const MotionFrameSink& frame);

// A plan as "in:AX,AY" or "out:AX,AY" (the direction, then where the narrow
// window lies, each anchor a decimal from 0 to 1), the form --plan takes.
orbel::Result<orbel::TMotionPlan> ParseMotionPlan(const std::string& text);
// The same form, the anchors in their shortest exact decimals, so a plan
// read back is the plan written.
std::string MotionPlanText(const orbel::TMotionPlan& plan);

}  // namespace orbeltool
