// Where the saver's windows go for each monitor mode: monitor rectangles
// in, window rectangles and roles out, on desks with a monitor right of,
// left of and above the primary one (negative coordinates), mirrored
// outputs, and none at all.
#include "saver/monitor_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbel {
namespace {

using Plan = std::vector<TSaverWindowPlan>;
constexpr auto kShow = TWindowRole::kShow, kFollow = TWindowRole::kFollow,
               kBlack = TWindowRole::kBlack;

const Rect kPrimary = Rect::FromXYWH(0, 0, 1024, 768);
const Rect kRight = Rect::FromXYWH(1024, 0, 800, 600);       // the second, to the right
const Rect kLeft = Rect::FromXYWH(-1280, -200, 1280, 1024);  // to the left, reaching above
const Rect kAbove = Rect::FromXYWH(0, -600, 800, 600);

TEST(MonitorLayout, WindowsOfEachMode) {
  const std::vector<TMonitor> pair = {{kPrimary, true}, {kRight}};
  // Listed by the system with the primary last and the others out of order.
  const std::vector<TMonitor> three = {{kRight}, {kLeft}, {kPrimary, true}};
  struct Case {
    TMonitorMode mode;
    const std::vector<TMonitor>* monitors;
    Plan plan;
  };
  const Case cases[] = {
      {.mode = TMonitorMode::kPrimaryOnly, .monitors = &pair, .plan = {{kPrimary}}},
      {.mode = TMonitorMode::kOthersBlack,
       .monitors = &pair,
       .plan = {{kPrimary}, {kRight, kBlack}}},
      {.mode = TMonitorMode::kSameShow, .monitors = &pair, .plan = {{kPrimary}, {kRight, kFollow}}},
      {.mode = TMonitorMode::kOwnShows,
       .monitors = &pair,
       .plan = {{kPrimary}, {kRight, kShow, 1}}},
      {.mode = TMonitorMode::kSpan, .monitors = &pair, .plan = {{Rect::FromXYWH(0, 0, 1824, 768)}}},
      // Primary first, then left to right; the span reaches into negative
      // coordinates and covers the corners no monitor shows.
      {.mode = TMonitorMode::kPrimaryOnly, .monitors = &three, .plan = {{kPrimary}}},
      {.mode = TMonitorMode::kOwnShows,
       .monitors = &three,
       .plan = {{kPrimary}, {kLeft, kShow, 1}, {kRight, kShow, 2}}},
      {.mode = TMonitorMode::kOthersBlack,
       .monitors = &three,
       .plan = {{kPrimary}, {kLeft, kBlack}, {kRight, kBlack}}},
      {.mode = TMonitorMode::kSpan, .monitors = &three, .plan = {{Rect{-1280, -200, 1824, 824}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << ", "
                                      << c.monitors->size() << " monitors");
    EXPECT_EQ(PlanSaverWindows(c.mode, *c.monitors), c.plan);
  }
}

TEST(MonitorLayout, OddDesks) {
  struct Case {
    const char* label;
    std::vector<TMonitor> monitors;
    Plan plan;  // of kOwnShows
  };
  const Case cases[] = {
      {"none", {}, {}},
      {"only empty rectangles", {{Rect{}, true}, {Rect::FromXYWH(5, 5, 0, 10)}}, {}},
      {"no primary named: the first is", {{kAbove}, {kPrimary}}, {{kAbove}, {kPrimary, kShow, 1}}},
      {"two named primary: the first is",
       {{kRight, true}, {kPrimary, true}},
       {{kRight}, {kPrimary, kShow, 1}}},
      {"mirrored outputs get one window",
       {{kPrimary, true}, {kPrimary}, {kRight}, {kRight}},
       {{kPrimary}, {kRight, kShow, 1}}},
      {"above the primary, same left edge: by top",
       {{kPrimary, true}, {Rect::FromXYWH(0, 768, 640, 480)}, {kAbove}},
       {{kPrimary}, {kAbove, kShow, 1}, {Rect::FromXYWH(0, 768, 640, 480), kShow, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(PlanSaverWindows(TMonitorMode::kOwnShows, c.monitors), c.plan);
  }
}

TEST(MonitorLayout, ModeOfTheSetting) {
  EXPECT_EQ(MonitorModeOf(0), TMonitorMode::kPrimaryOnly);
  EXPECT_EQ(MonitorModeOf(3), TMonitorMode::kOwnShows);
  EXPECT_EQ(MonitorModeOf(4), TMonitorMode::kSpan);
  EXPECT_EQ(MonitorModeOf(5), TMonitorMode::kPrimaryOnly);
  EXPECT_EQ(MonitorModeOf(-1), TMonitorMode::kPrimaryOnly);
}

}  // namespace
}  // namespace orbel
