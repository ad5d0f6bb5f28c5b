#include "saver/monitor_follow.h"

#include <utility>

namespace orbel {

TMonitorFollow::TMonitorFollow(TMonitorMode mode, std::vector<TSaverWindowPlan> placed,
                               TFullscreenForm& form, TSaverWindowSet& windows)
    : mode_(mode),
      placed_(std::move(placed)),
      seen_(windows.Monitors()),
      form_(form),
      windows_(windows) {}

bool TMonitorFollow::Check() {
  std::vector<TMonitor> monitors = windows_.Monitors();
  const std::vector<TSaverWindowPlan> plan = PlanSaverWindows(mode_, monitors);
  // No monitor to be read (a display between two states): the windows stay
  // where they are until one is.
  if (plan.empty()) return false;
  const bool monitorsChanged = monitors != seen_;
  seen_ = std::move(monitors);
  bool changed = false;
  // The role and offset of a plan entry depend on its place in the plan
  // alone, so a window that stays keeps its show.
  while (placed_.size() > plan.size()) {
    form_.RemoveMonitorWindow(windows_.Client(placed_.size() - 1));
    windows_.CloseLast();
    placed_.pop_back();
    changed = true;
  }
  for (size_t i = 0; i < placed_.size(); ++i) {
    if (monitorsChanged || windows_.Bounds(i) != plan[i].Bounds) {
      windows_.Place(i, plan[i].Bounds);
      changed = true;
    }
    placed_[i] = plan[i];
  }
  while (placed_.size() < plan.size()) {
    const TSaverWindowPlan& w = plan[placed_.size()];
    if (!windows_.Open(w.Bounds)) break;
    placed_.push_back(w);
    form_.AddMonitorWindow(windows_.Client(placed_.size() - 1), w.Role, w.ShowOffset);
    changed = true;
  }
  return changed;
}

}  // namespace orbel
