#include "pictureshow/motion/motion_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/random.h"

namespace orbel {

namespace {

// Anchors are drawn in thousandths: fine enough that no two pictures look
// alike, coarse enough to be read back from a trace.
constexpr int32_t kAnchorSteps = 1000;

}  // namespace

TMotionPlan ChooseMotionPlan() {
  TMotionPlan plan;
  plan.ZoomIn = Random(2) == 0;
  plan.AnchorX = Random(kAnchorSteps + 1) / double{kAnchorSteps};
  plan.AnchorY = Random(kAnchorSteps + 1) / double{kAnchorSteps};
  return plan;
}

double MotionEase(double progress) {
  const double t = std::clamp(progress, 0.0, 1.0);
  return (1.0 - std::cos(std::numbers::pi * t)) / 2.0;
}

RectF MotionView(Size content, double progress, int32_t zoomPercent, const TMotionPlan& plan) {
  const double w = std::max(content.Width, 0), h = std::max(content.Height, 0);
  const double zoom = std::clamp(zoomPercent, 0, 50) / 100.0;
  const double eased = MotionEase(progress);
  // How far along from the whole picture to the narrow window.
  const double t = plan.ZoomIn ? eased : 1.0 - eased;
  const double scale = 1.0 - zoom * t;
  const double ax = std::clamp(plan.AnchorX, 0.0, 1.0), ay = std::clamp(plan.AnchorY, 0.0, 1.0);
  return {ax * (w - w * scale), ay * (h - h * scale), w * scale, h * scale};
}

uint32_t MotionFramePeriodMs(int32_t fps) {
  const uint32_t f = static_cast<uint32_t>(std::clamp(fps, 1, 60));
  return (1000 + f - 1) / f;
}

double MotionProgress(uint64_t elapsedMs, uint64_t intervalMs) {
  if (intervalMs == 0) return 0.0;
  return std::min(1.0, static_cast<double>(elapsedMs) / static_cast<double>(intervalMs));
}

}  // namespace orbel
