// The slow pan and zoom a picture makes while it stands between two
// transitions ([Extras] Motion): which part of the picture is in view at
// each moment of the interval.
//
// The view is always the picture's own aspect and always inside it, so the
// picture's rectangle on screen is filled at every frame and never shows a
// bar. At one end of the interval the view is the whole picture, at the
// other a window MotionZoom percent narrower; the plan says which end is
// which (zooming in or out) and where the narrow window lies. Between the
// ends the view moves on an eased curve, so the motion starts and stops
// without a jerk.
#pragma once

#include <cstdint>

#include "raster/geometry.h"

namespace orbel {

struct TMotionPlan {
  // Zooming in: the whole picture at the start, the narrow window at the
  // end. Zooming out: the reverse.
  bool ZoomIn = true;
  // Where the narrow window lies: 0 its left (top) edge on the picture's,
  // 1 its right (bottom) edge on the picture's.
  double AnchorX = 0.5;
  double AnchorY = 0.5;
  friend constexpr bool operator==(const TMotionPlan&, const TMotionPlan&) = default;
};

// A plan for the next picture, drawn from the process's generator (three
// numbers: the direction, then x, then y), so a seeded show replays it.
TMotionPlan ChooseMotionPlan();

// 0 at 0, 1 at 1, flat at both ends; progress outside [0, 1] is clamped.
double MotionEase(double progress);

// The part of a content-size picture in view at progress (0 the start of
// the interval, 1 its end), in the picture's pixel coordinates. zoomPercent
// is clamped to 0..50; 0 keeps the whole picture in view throughout.
RectF MotionView(Size content, double progress, int32_t zoomPercent, const TMotionPlan& plan);

// The frame cap: MotionFps (clamped to 1..60) as the time between two
// frames, rounded up so there are never more than fps frames a second.
uint32_t MotionFramePeriodMs(int32_t fps);

// The progress of a frame drawn elapsedMs into an interval of intervalMs
// (clamped to 1 at its end; 0 for an interval of no length). The show and
// the tool both number their frames k = 0, 1, ... at k periods.
double MotionProgress(uint64_t elapsedMs, uint64_t intervalMs);

}  // namespace orbel
