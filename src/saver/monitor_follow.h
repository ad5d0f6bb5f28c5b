// The full-screen saver's windows kept over the monitors while the show
// runs. A monitor gets a new resolution, comes or goes: the front end asks
// Check (on a timer, and at once when the system says the display
// changed), which reads the monitors anew and re-lays the windows through
// the front end: a window that is not where the plan wants it is put there
// (its show goes on; the next picture is prepared for the new size), and
// when the monitors changed every window that stays is put over its place
// again even where its coordinates did not change (Wine keeps a window's
// coordinates when the desktop's origin moves, and with them a stale spot
// on X's screen, until the window is placed anew), a window is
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
  // Where window index lies now, and putting it over bounds (screen
  // coordinates), also when it seems to lie there already.
  virtual Rect Bounds(size_t index) = 0;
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
  // for Monitors=0 the main window over the primary monitor), from the
  // monitors windows has now. form and windows must outlive this.
  TMonitorFollow(TMonitorMode mode, std::vector<TSaverWindowPlan> placed, TFullscreenForm& form,
                 TSaverWindowSet& windows);

  // Re-lays the windows where they no longer match the monitors' plan;
  // true when something changed.
  bool Check();

  const std::vector<TSaverWindowPlan>& Placed() const { return placed_; }

 private:
  TMonitorMode mode_;
  std::vector<TSaverWindowPlan> placed_;
  // The monitors the windows were last laid over.
  std::vector<TMonitor> seen_;
  TFullscreenForm& form_;
  TSaverWindowSet& windows_;
};

}  // namespace orbel
