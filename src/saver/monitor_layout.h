// Where the full-screen saver puts its windows when [Extras] Monitors asks
// for more than the primary monitor, as a plain function of the monitors'
// rectangles (screen coordinates; a monitor left of or above the primary
// one has negative ones). Each system's front end asks its own for the
// rectangles, creates one window per plan entry and hands the entries'
// roles to the full-screen form.
//
// The first entry is always the main window: the one that hosts the leading
// show, gets the password check and whose closing ends the saver. The other
// monitors follow in reading order (left to right, then top to bottom), so
// "each monitor one picture further on" does not depend on the order in
// which a system happens to list them.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "raster/geometry.h"

namespace orbel {

enum class TMonitorMode : int32_t {
  kPrimaryOnly = 0,  // the classic saver: one window on the primary monitor
  kOthersBlack = 1,  // the show on the primary, black on every other
  kSameShow = 2,     // the same picture and transition on every monitor
  kOwnShows = 3,     // a show of its own on every monitor
  kSpan = 4,         // one window over the bounding rectangle of them all
};

// The setting's value as a mode; anything outside 0..4 is the classic one.
TMonitorMode MonitorModeOf(int32_t value);

struct TMonitor {
  Rect Bounds;
  bool Primary = false;
  friend bool operator==(const TMonitor&, const TMonitor&) = default;
};

enum class TWindowRole : int32_t {
  kShow,    // hosts a show that chooses its own pictures and styles
  kFollow,  // hosts a show that takes the main window's picture and style
  kBlack,   // shows nothing but black
};

struct TSaverWindowPlan {
  Rect Bounds;  // screen coordinates of the whole window
  TWindowRole Role = TWindowRole::kShow;
  // For kShow: how many pictures further on in list order the show starts,
  // and what sets its random draws apart from the other shows'.
  int32_t ShowOffset = 0;
  friend bool operator==(const TSaverWindowPlan&, const TSaverWindowPlan&) = default;
  friend std::ostream& operator<<(std::ostream& os, const TSaverWindowPlan& p);
};

// The windows of mode over monitors. Monitors with an empty rectangle are
// left out, and so are copies of the same rectangle (mirrored outputs); the
// first one marked primary is the primary (the first monitor when none is).
// Empty when no monitor is left: the caller shows the classic window.
std::vector<TSaverWindowPlan> PlanSaverWindows(TMonitorMode mode,
                                               std::span<const TMonitor> monitors);

}  // namespace orbel
