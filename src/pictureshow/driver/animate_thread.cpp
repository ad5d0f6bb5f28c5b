#include "pictureshow/driver/animate_thread.h"

#include "pictureshow/driver/step_rule.h"
#include "pictureshow/driver/transition_driver.h"

namespace orbel {

TAnimateThread::TAnimateThread(TransitionDriver* driver)
    : driver_(driver), ticks_(driver->Ticks()) {
  Priority = driver->ThreadPriority();
  OnTerminate = [driver](TThread* self) {
    driver->WorkerEnded(static_cast<TAnimateThread*>(self));
  };
  FreeOnTerminate = true;
}

void TAnimateThread::Execute() {
  // Only atomics of the driver are read here; everything else happens in
  // the marshalled step on the user-interface thread.
  while (!Terminated() && !driver_->Manual() && !driver_->Stopping()) {
    const uint32_t t0 = ticks_.GetTickCount();
    // An error in the step comes back here and ends the worker; its end
    // notification still completes the transition.
    Synchronize([this] { driver_->RunWorkerStep(this); });
    const uint32_t t1 = ticks_.GetTickCount();
    if (ProgressAtEnd(driver_->Progress(), driver_->Reverse())) {
      Terminate();
    } else {
      const uint32_t took = t1 - t0;  // unsigned: a wrap of the counter does no harm
      const uint32_t delay = driver_->Delay();
      if (took < delay) ticks_.Sleep(delay - took);
    }
  }
}

}  // namespace orbel
