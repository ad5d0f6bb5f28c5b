// TAnimateThread: the worker that paces a threaded transition. It has the
// user-interface thread run each frame step (a synchronous marshalled call),
// measures how long the step took and sleeps for the rest of the frame
// delay. It never draws. It frees itself when it ends; its end notification
// runs the driver's completion on the user-interface thread. What it may
// touch of the driver is stated in driver/transition_driver.h.
#pragma once

#include "components/thread.h"
#include "platform/tick_source.h"

namespace orbel {

class TransitionDriver;

class TAnimateThread final : public TThread {
 public:
  // Remembers the driver, takes its ThreadPriority and tick source, hooks
  // the end notification to the driver and marks itself to free itself.
  // Start it on the user-interface thread.
  explicit TAnimateThread(TransitionDriver* driver);

 protected:
  void Execute() override;

 private:
  TransitionDriver* driver_;
  platform::TickSource& ticks_;
};

}  // namespace orbel
