#include "pictureshow/driver/animate_thread.h"

#include "pictureshow/driver/step_rule.h"
#include "pictureshow/orbelscreen.h"

namespace orbel {

TAnimateThread::TAnimateThread(TCustomOrbelscreen* control)
    : control_(control), ticks_(control->Ticks()) {
  Priority = control->ThreadPriority();
  OnTerminate = [control](TThread* self) {
    control->WorkerEnded(static_cast<TAnimateThread*>(self));
  };
  FreeOnTerminate = true;
}

void TAnimateThread::Execute() {
  // Only atomics of the control are read here; everything else happens in
  // the marshalled step on the user-interface thread.
  while (!Terminated() && !control_->Manual() && !control_->Stopping()) {
    const uint32_t t0 = ticks_.GetTickCount();
    // An error in the step comes back here and ends the worker; its end
    // notification still completes the transition.
    Synchronize([this] { control_->RunWorkerStep(this); });
    const uint32_t t1 = ticks_.GetTickCount();
    if (ProgressAtEnd(control_->Progress(), control_->Reverse())) {
      Terminate();
    } else {
      const uint32_t took = t1 - t0;  // unsigned: a wrap of the counter does no harm
      const uint32_t delay = control_->Delay();
      if (took < delay) ticks_.Sleep(delay - took);
    }
  }
}

}  // namespace orbel
