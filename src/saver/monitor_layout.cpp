/*
 * Turns the monitors' rectangles into the saver's window plan. MonitorModeOf maps the setting to a
 * mode, and OrderedMonitors drops empty and repeated rectangles and puts the primary first.
 * PlanSaverWindows then lays out one window per monitor, or a single one over the first monitor or
 * over all of them, with roles and offsets.
 */
#include "saver/monitor_layout.h"

#include <algorithm>

namespace orbel {

TMonitorMode MonitorModeOf(int32_t value) {
  // So 7 and -1 both give kPrimaryOnly.
  return value >= 0 && value <= 4 ? static_cast<TMonitorMode>(value) : TMonitorMode::kPrimaryOnly;
}

std::ostream& operator<<(std::ostream& os, const TSaverWindowPlan& p) {
  const char* role = p.Role == TWindowRole::kShow     ? "show"
                     : p.Role == TWindowRole::kFollow ? "follow"
                                                      : "black";
  return os << '{' << p.Bounds.Left << ',' << p.Bounds.Top << ' ' << p.Bounds.GetSize() << ' '
            << role << " +" << p.ShowOffset << '}';
}

namespace {

// The usable monitors, primary first, the others in reading order.
std::vector<Rect> OrderedMonitors(std::span<const TMonitor> monitors) {
  std::vector<Rect> others;
  const TMonitor* primary = nullptr;
  for (const TMonitor& m : monitors) {
    if (m.Bounds.IsEmpty()) continue;
    // Only the first monitor marked primary is taken as such; a later one is sorted with the
    // others.
    if (m.Primary && !primary) {
      primary = &m;
      continue;
    }
    others.push_back(m.Bounds);
  }
  // Sorted by Left, then by Top: monitors at Left 1920 and Left -1280 come out with -1280 first.
  // When no monitor is marked primary, the first in this order leads the plan.
  std::sort(others.begin(), others.end(), [](const Rect& a, const Rect& b) {
    return a.Left != b.Left ? a.Left < b.Left : a.Top < b.Top;
  });
  std::vector<Rect> ordered;
  if (primary) ordered.push_back(primary->Bounds);
  for (const Rect& r : others)
    if (std::find(ordered.begin(), ordered.end(), r) == ordered.end()) ordered.push_back(r);
  return ordered;
}

Rect BoundingRect(std::span<const Rect> rects) {
  // front needs at least one rectangle; PlanSaverWindows returns before this point when none is
  // left.
  Rect all = rects.front();
  for (const Rect& r : rects) all.Bound(r);
  return all;
}

}  // namespace

std::vector<TSaverWindowPlan> PlanSaverWindows(TMonitorMode mode,
                                               std::span<const TMonitor> monitors) {
  const std::vector<Rect> ordered = OrderedMonitors(monitors);
  if (ordered.empty()) return {};
  std::vector<TSaverWindowPlan> plan;
  switch (mode) {
    case TMonitorMode::kPrimaryOnly: plan.push_back({ordered.front()}); break;
    case TMonitorMode::kSpan: plan.push_back({BoundingRect(ordered)}); break;
    case TMonitorMode::kOthersBlack:
    case TMonitorMode::kSameShow:
    case TMonitorMode::kOwnShows:
      for (size_t i = 0; i < ordered.size(); ++i) {
        TSaverWindowPlan w{ordered[i]};
        if (i > 0) {
          w.Role = mode == TMonitorMode::kOthersBlack ? TWindowRole::kBlack
                   : mode == TMonitorMode::kSameShow  ? TWindowRole::kFollow
                                                      : TWindowRole::kShow;
          // Three monitors in kOwnShows give offsets 0, 1 and 2; the other modes leave every
          // offset at 0.
          if (mode == TMonitorMode::kOwnShows) w.ShowOffset = static_cast<int32_t>(i);
        }
        plan.push_back(w);
      }
      break;
  }
  return plan;
}

}  // namespace orbel
