// TAnimateThread: the worker that paces a threaded transition. It has the
// user-interface thread run each frame step (a synchronous marshalled call),
// measures how long the step took and sleeps for the rest of the frame
// delay. It never draws. It frees itself when it ends; its end notification
// runs the control's completion on the user-interface thread.
#pragma once

#include "components/thread.h"
#include "platform/tick_source.h"

namespace orbel {

class TCustomOrbelscreen;

class TAnimateThread final : public TThread {
 public:
  // Remembers the control, takes its ThreadPriority, hooks the end
  // notification to the control and marks itself to free itself. Start it
  // on the user-interface thread.
  explicit TAnimateThread(TCustomOrbelscreen* control);

 protected:
  void Execute() override;

 private:
  TCustomOrbelscreen* control_;
  platform::TickSource& ticks_;
};

}  // namespace orbel
