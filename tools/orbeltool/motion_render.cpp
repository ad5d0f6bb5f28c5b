/*
 * Turns a frame rate and interval into frame timing, draws each frame of a picture's motion onto
 * one working copy of the prepared picture, and hands each frame to a sink. It also reads and
 * writes the in:AX,AY / out:AX,AY plan text. MotionTimingOf feeds RenderMotion: its LastFrame and
 * PeriodMs set how many frames are drawn and the time of each. ParseMotionPlan checks each anchor
 * with Anchor, and MotionPlanText writes each one with Decimal, so the text it writes parses back
 * to the same plan.
 */
#include "motion_render.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace orbeltool {

namespace {

// A plain decimal from 0 to 1, nothing else (no sign, exponent, nan).
std::optional<double> Anchor(std::string_view text) {
  // Requiring a leading digit rejects empty text, a sign, a leading dot, and "inf" or "nan", which
  // from_chars would otherwise accept.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) != 0))
    return std::nullopt;
  double v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::fixed);
  // ptr must reach end, so trailing text fails: "1.0" passes, while "1.5" and "0.5 " fail. A NaN
  // would also fail the range test as written.
  if (ec != std::errc() || ptr != end || !(v >= 0.0 && v <= 1.0)) return std::nullopt;
  return v;
}

std::string Decimal(double v) {
  char text[32];
  const auto [ptr, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, ptr) : "0";
}

}  // namespace

MotionTiming MotionTimingOf(int32_t fps, int32_t intervalSeconds) {
  MotionTiming t;
  t.PeriodMs = orbel::MotionFramePeriodMs(fps);
  // A negative interval counts as 0 seconds. The value is widened to 64 bits before multiplying,
  // so a large interval cannot overflow int32.
  t.IntervalMs = static_cast<uint64_t>(std::max(intervalSeconds, 0)) * 1000u;
  // Ceiling division. An interval of 1000 ms with a 40 ms period gives 25, while 1000 ms with a 30
  // ms period gives 34, whose frame lands at 1020 ms. A zero interval gives 0, so there is one
  // frame.
  t.LastFrame = static_cast<uint32_t>((t.IntervalMs + t.PeriodMs - 1) / t.PeriodMs);
  return t;
}

orbel::Result<void> RenderMotion(const orbel::TPictureMotion& motion, const orbel::Bitmap& prepared,
                                 const MotionTiming& timing, const MotionFrameSink& frame) {
  // Only the picture's rectangle and the caption over it change from frame
  // to frame, so one copy of the prepared picture is drawn on throughout.
  orbel::Bitmap drawn = prepared;
  // The bound is inclusive, so LastFrame + 1 frames are drawn, the last at or past the interval's
  // end.
  for (uint32_t k = 0; k <= timing.LastFrame; ++k) {
    // The frame's time is k periods in, computed in 64 bits.
    const double progress = orbel::MotionProgress(uint64_t{k} * timing.PeriodMs, timing.IntervalMs);
    motion.DrawFrame(progress, drawn);
    // Every call passes the same bitmap, which the next DrawFrame overwrites. The sink must
    // therefore use or copy the frame before it returns; its first failure ends the run.
    if (orbel::Result<void> r = frame(k, progress, drawn); !r) return r;
  }
  return orbel::Success();
}

orbel::Result<orbel::TMotionPlan> ParseMotionPlan(const std::string& text) {
  const orbel::Error bad{"invalid motion plan '" + text + "' (in:AX,AY or out:AX,AY, 0 to 1)"};
  const size_t colon = text.find(':');
  const size_t comma = text.find(',');
  // The first colon must come before the first comma, so "in,0:1" fails. A second colon or comma
  // stays inside an anchor's text, where Anchor rejects it: "in:0,1,2" gives y the text "1,2".
  if (colon == std::string::npos || comma == std::string::npos || comma < colon) return bad;
  const std::string direction = text.substr(0, colon);
  if (direction != "in" && direction != "out") return bad;
  const std::string_view all(text);
  const std::optional<double> x = Anchor(all.substr(colon + 1, comma - colon - 1));
  const std::optional<double> y = Anchor(all.substr(comma + 1));
  if (!x || !y) return bad;
  // ZoomIn is true only for "in", so "out:0.5,1" gives {false, 0.5, 1}.
  return orbel::TMotionPlan{direction == "in", *x, *y};
}

std::string MotionPlanText(const orbel::TMotionPlan& plan) {
  return std::string(plan.ZoomIn ? "in:" : "out:") + Decimal(plan.AnchorX) + "," +
         Decimal(plan.AnchorY);
}

}  // namespace orbeltool
