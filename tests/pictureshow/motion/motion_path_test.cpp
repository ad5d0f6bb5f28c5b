/*
 * Checks the pure functions behind the pan-and-zoom motion: the view rectangle chosen over a
 * picture for a given progress, the easing curve, the frame period for a frame rate, the progress
 * made after some elapsed time, and the random choice of a motion plan. MotionView is checked at
 * its ends against a rectangle computed here, and at 41 steps in between for bounds, aspect and
 * direction. The plan tests reseed the process-wide ProcessRandom before each draw, because
 * ChooseMotionPlan reads that shared generator.
 */
#include "pictureshow/motion/motion_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/random.h"

namespace orbel {
namespace {

// Relative closeness, for views of pictures from 1 to 20000 pixels wide.
bool Near(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); }

TEST(MotionView, StaysInsideKeepsTheAspectAndMovesOneWay) {
  const Size kContents[] = {{1920, 1080}, {1080, 1920}, {500, 500}, {1, 1}, {3, 2}, {20000, 15000}};
  // A zoom of 80 is expected to act like 50, and 0 gives no narrowing, so the start and end views
  // are then both the whole picture.
  const int32_t kZooms[] = {0, 12, 50, 80};
  const double kAnchors[][2] = {{0, 0}, {0.5, 0.5}, {1, 1}, {0, 1}, {1, 0.25}};
  std::vector<double> progress;
  for (int i = 0; i <= 40; ++i) progress.push_back(i / 40.0);
  for (const Size content : kContents)
    for (const int32_t zoom : kZooms)
      for (const auto& anchor : kAnchors)
        for (const bool zoomIn : {true, false}) {
          SCOPED_TRACE(::testing::Message()
                       << content.Width << "x" << content.Height << " zoom " << zoom << " anchor "
                       << anchor[0] << "," << anchor[1] << (zoomIn ? " in" : " out"));
          const TMotionPlan plan{zoomIn, anchor[0], anchor[1]};
          const double cw = content.Width, ch = content.Height;
          // The share of each side the narrow view keeps: zoom 12 keeps 0.88, and 50 or more keeps
          // 0.5.
          const double narrow = 1.0 - std::min(zoom, 50) / 100.0;
          const RectF whole{0, 0, cw, ch};
          // The anchor places the narrow view within the margin it leaves: for 1920 x 1080 at zoom
          // 50 with anchor 1,0.25 the view is 960 x 540 at 960,135.
          const RectF small{anchor[0] * (cw - cw * narrow), anchor[1] * (ch - ch * narrow),
                            cw * narrow, ch * narrow};
          const RectF start = MotionView(content, 0, zoom, plan);
          const RectF end = MotionView(content, 1, zoom, plan);
          const RectF& wantStart = zoomIn ? whole : small;
          const RectF& wantEnd = zoomIn ? small : whole;
          // The ends are compared with the relative tolerance of Near, not exactly, since the view
          // is computed in floating point.
          for (const auto& [got, want] : {std::pair{start, wantStart}, std::pair{end, wantEnd}}) {
            EXPECT_TRUE(Near(got.X, want.X) && Near(got.Y, want.Y) && Near(got.Width, want.Width) &&
                        Near(got.Height, want.Height))
                << got.X << "," << got.Y << " " << got.Width << "x" << got.Height;
          }
          // Progress outside the interval holds its ends.
          EXPECT_EQ(MotionView(content, -0.5, zoom, plan), start);
          EXPECT_EQ(MotionView(content, 1.5, zoom, plan), end);
          RectF before = start;
          for (const double p : progress) {
            const RectF v = MotionView(content, p, zoom, plan);
            ASSERT_GE(v.X, 0) << p;
            ASSERT_GE(v.Y, 0) << p;
            // The right and bottom edges may overrun the picture only by a relative rounding error
            // of 1e-12.
            ASSERT_LE(v.X + v.Width, cw * (1 + 1e-12)) << p;
            ASSERT_LE(v.Y + v.Height, ch * (1 + 1e-12)) << p;
            ASSERT_TRUE(Near(v.Width / v.Height, cw / ch)) << p;
            // Zooming in the view only narrows and slides towards its
            // anchor; zooming out the reverse.
            const double sign = zoomIn ? 1 : -1;
            // The sign flips each check for zooming out, so width may only grow and X and Y may
            // only fall. With zoom 0 every difference is 0 and passes either way.
            ASSERT_LE(sign * (v.Width - before.Width), 0) << p;
            ASSERT_GE(sign * (v.X - before.X), 0) << p;
            ASSERT_GE(sign * (v.Y - before.Y), 0) << p;
            before = v;
          }
        }
}

// A picture with no area must give a view with no area, whatever the progress and zoom.
TEST(MotionView, EmptyContentGivesAnEmptyView) {
  const RectF v = MotionView({0, 0}, 0.5, 12, {});
  EXPECT_EQ(v.Width, 0);
  EXPECT_EQ(v.Height, 0);
}

TEST(MotionEase, RunsFromZeroToOneWithFlatEnds) {
  EXPECT_EQ(MotionEase(0), 0);
  EXPECT_EQ(MotionEase(1), 1);
  EXPECT_NEAR(MotionEase(0.5), 0.5, 1e-12);
  EXPECT_EQ(MotionEase(-3), 0);
  EXPECT_EQ(MotionEase(7), 1);
  // The slope at both ends is near 0: no jerk where the motion starts or
  // stops.
  const double h = 1e-4;
  // Difference quotients over a step of 1e-4 at each end must stay below 1e-3.
  EXPECT_LT((MotionEase(h) - MotionEase(0)) / h, 1e-3);
  EXPECT_LT((MotionEase(1) - MotionEase(1 - h)) / h, 1e-3);
  double before = 0;
  // The curve must rise strictly at every hundredth of the interval, so the view never pauses or
  // moves back.
  for (int i = 1; i <= 100; ++i) {
    const double e = MotionEase(i / 100.0);
    EXPECT_GT(e, before) << i;
    before = e;
  }
}

// The period is 1000 divided by the frame rate, rounded up, with the rate held between 1 and 60.
// For example, 30 gives 33.3, rounded up to 34 ms.
TEST(MotionFramePeriodMs, CapsTheFrameRate) {
  struct Case {
    int32_t Fps;
    uint32_t Ms;
  };
  const Case kCases[] = {
      {25, 40},
      {60, 17},
      {30, 34},
      {1, 1000},
      // Below 1 runs at 1 frame a second, above 60 at 60.
      {0, 1000},
      {-5, 1000},
      {std::numeric_limits<int32_t>::min(), 1000},
      {1000, 17},
      {std::numeric_limits<int32_t>::max(), 17},
  };
  for (const Case& c : kCases) EXPECT_EQ(MotionFramePeriodMs(c.Fps), c.Ms) << c.Fps;
  // Rounded up: never more frames a second than asked.
  for (int32_t fps = 1; fps <= 60; ++fps) EXPECT_GE(MotionFramePeriodMs(fps) * fps, 1000u) << fps;
}

TEST(MotionProgress, RunsFromZeroToOneAndHolds) {
  struct Case {
    uint64_t Elapsed, Interval;
    double Progress;
  };
  // Progress is elapsed over interval, held at 1 once the interval has passed. An interval of 0
  // gives 0 rather than dividing by zero.
  const Case kCases[] = {
      {0, 1000, 0},
      {250, 1000, 0.25},
      {1000, 1000, 1},
      {5000, 1000, 1},
      {std::numeric_limits<uint64_t>::max(), 1000, 1},
      {0, 0, 0},
      {40, 0, 0},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(MotionProgress(c.Elapsed, c.Interval), c.Progress) << c.Elapsed << "/" << c.Interval;
}

// After a plan is drawn, the shared generator must stand where three Random(2) calls would leave
// it, so a show replayed from a seed stays in step.
TEST(ChooseMotionPlan, ReplaysFromASeedAndDrawsThreeNumbers) {
  for (const uint32_t seed : {0u, 1u, 12345u, 0xffffffffu}) {
    ProcessRandom::Seed(seed);
    const TMotionPlan plan = ChooseMotionPlan();
    const int32_t after = Random(1 << 30);
    ProcessRandom::Seed(seed);
    EXPECT_EQ(ChooseMotionPlan(), plan) << seed;
    ProcessRandom::Seed(seed);
    for (int i = 0; i < 3; ++i) Random(2);
    EXPECT_EQ(Random(1 << 30), after) << seed;
  }
}

// Over 400 plans from seed 99, each direction should come up between 100 and 300 times, and each
// anchor should come within 0.05 of both 0 and 1.
TEST(ChooseMotionPlan, VariesDirectionAndPlace) {
  ProcessRandom::Seed(99);
  int in = 0;
  double lowX = 1, highX = 0, lowY = 1, highY = 0;
  for (int i = 0; i < 400; ++i) {
    const TMotionPlan p = ChooseMotionPlan();
    in += p.ZoomIn;
    ASSERT_TRUE(p.AnchorX >= 0 && p.AnchorX <= 1 && p.AnchorY >= 0 && p.AnchorY <= 1);
    lowX = std::min(lowX, p.AnchorX), highX = std::max(highX, p.AnchorX);
    lowY = std::min(lowY, p.AnchorY), highY = std::max(highY, p.AnchorY);
  }
  EXPECT_GT(in, 100);
  EXPECT_LT(in, 300);
  EXPECT_LT(lowX, 0.05);
  EXPECT_GT(highX, 0.95);
  EXPECT_LT(lowY, 0.05);
  EXPECT_GT(highY, 0.95);
}

}  // namespace
}  // namespace orbel
