// The full-screen saver's windows kept over the monitors while the show
// runs. A monitor gets a new resolution, comes or goes: the front end asks
// Check (on a timer, and at once when the system says the display
// changed), which reads the monitors anew and, when the windows' plan is
// no longer the one they follow, re-lays them through the front end's
// windows: the windows that stay are put over their new places (their
// shows go on; the next picture is prepared for the new size), a window is
// opened for each monitor that came, with the show its role asks (a mode
// 2 follower takes the main show's picture at once, a mode 3 show starts
// from its place in the list), and the window of a monitor that went is
// closed after its show ended. The main window always stays: it is the
// first of the plan (the primary monitor, or the span of them all).
//
// With Monitors=0 the plan is the main window over the primary monitor.
#pragma once

#include <cstddef>
#include <vector>

#include "components/control.h"
#include "saver/fullscreen_form.h"
#include "saver/monitor_layout.h"

namespace orbel {

// The front end's side: the monitors and the windows over them. Window 0
// is the main window; the others are the monitors' windows in plan order.
class TSaverWindowSet {
 public:
  virtual ~TSaverWindowSet() = default;
  // Every monitor now, the primary one marked; empty when they cannot be
  // read (the windows then stay as they are).
  virtual std::vector<TMonitor> Monitors() = 0;
  // Puts window index over bounds (screen coordinates).
  virtual void Place(size_t index, const Rect& bounds) = 0;
  // Opens the next window over bounds; false when none could be made
  // (tried again at the next Check).
  virtual bool Open(const Rect& bounds) = 0;
  // The control that hosts window index's show.
  virtual TWinControl& Client(size_t index) = 0;
  // Closes the last window opened (never the main one).
  virtual void CloseLast() = 0;
};

class TMonitorFollow {
 public:
  // placed: the plan the windows were opened by (window i over placed[i];
  // for Monitors=0 the main window over the primary monitor). form and
  // windows must outlive this.
  TMonitorFollow(TMonitorMode mode, std::vector<TSaverWindowPlan> placed, TFullscreenForm& form,
                 TSaverWindowSet& windows);

  // Re-lays the windows when the monitors no longer match their plan;
  // true when something changed.
  bool Check();

  const std::vector<TSaverWindowPlan>& Placed() const { return placed_; }

 private:
  TMonitorMode mode_;
  std::vector<TSaverWindowPlan> placed_;
  TFullscreenForm& form_;
  TSaverWindowSet& windows_;
};

}  // namespace orbel
