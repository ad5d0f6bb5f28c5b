// The transition driver: starting a transition, moving Progress, pacing the
// steps (worker thread or message-pumping loop), completion, Stop and
// manual mode. The thread rules are in the header.
#include "pictureshow/driver/transition_driver.h"

#include <algorithm>
#include <memory>

#include "components/application.h"
#include "pictureshow/driver/animate_thread.h"
#include "pictureshow/driver/step_rule.h"

namespace orbel {

void TransitionDriver::SetStep(uint32_t v) { step_ = ClampStep(v); }

void TransitionDriver::SetProgress(uint32_t value) {
  const uint8_t v = ClampProgress(value);
  if (!busy_ || v == progress_.load()) return;
  if (v < progress_.load()) host_.InvalidateTransition();
  progress_.store(v);
  DrawFrame();
  host_.TransitionProgressed();
}

void TransitionDriver::DrawFrame() {
  const uint8_t before = progress_.load();
  const uint8_t after = host_.DrawTransitionFrame(before, step_);
  // Style 0 without a custom-draw handler ends the transition in one frame.
  if (after != before) progress_.store(after);
}

void TransitionDriver::Execute() {
  if (busy_) return;
  busy_ = true;
  try {
    if (!host_.PrepareTransition()) {
      busy_ = false;
      return;
    }
    SetProgress(reverse_.load() ? 100 : 0);
    if (!manual_.load()) Animate();
  } catch (...) {
    busy_ = false;
    host_.TransitionEnded(Ending::Interrupted);
    throw;
  }
}

void TransitionDriver::StepFrame() {
  SetProgress(NextProgress(progress_.load(), step_, reverse_.load()));
}

bool TransitionDriver::AtEnd() const { return ProgressAtEnd(progress_.load(), reverse_.load()); }

void TransitionDriver::Animate() {
  if (threaded_) {
    if (animateThread_) RetireWorker();
    std::erase_if(workerEnds_, [](const auto& e) { return e->Raised(); });
    auto worker = std::make_unique<TAnimateThread>(this);
    workerEnds_.push_back(worker->Ended());
    worker->Start();
    // From here the worker owns itself.
    animateThread_ = worker.release();
    return;
  }

  bool atEnd;
  do {
    const uint32_t t0 = ticks_->GetTickCount();
    StepFrame();
    atEnd = AtEnd();
    if (!atEnd) {
      // Messages are processed at least once per step, then as they come
      // until the frame delay has passed or the transition was stopped or
      // held. In between the thread sleeps in the pump's wait for a message
      // or the end of the delay, instead of polling through it.
      for (;;) {
        ProcessMessages();
        const uint32_t passed = ticks_->GetTickCount() - t0;
        const uint32_t delay = delay_.load();
        if (passed > delay || !busy_ || manual_.load() || stopping_.load()) break;
        ticks_->WaitForMessage(Application().Pump(), delay - passed + 1);
      }
    }
  } while (!atEnd && busy_ && !manual_.load() && !stopping_.load());
  // An event handler of the last frame may already have stopped it.
  if (atEnd && busy_) DoComplete();
}

void TransitionDriver::DoComplete() {
  animateThread_ = nullptr;
  if (manual_.load() && !stopping_.load()) return;  // held: waits for Progress from outside
  busy_ = false;
  host_.TransitionEnded(stopping_.load() ? Ending::Interrupted : Ending::Completed);
}

void TransitionDriver::Stop() {
  if (!busy_ || stopping_.load()) return;
  stopping_.store(true);
  try {
    if (!animateThread_) {
      DoComplete();
    } else if (workerInStep_ == animateThread_) {
      RetireWorker();
      DoComplete();
    } else {
      // The worker's end notification runs DoComplete while we wait.
      animateThread_->Terminate();
      WaitForWorkers();
    }
  } catch (...) {
    stopping_.store(false);
    throw;
  }
  stopping_.store(false);
}

void TransitionDriver::SetManual(bool v) {
  if (v == manual_.load()) return;
  manual_.store(v);
  if (!busy_) {
    progress_.store(reverse_.load() ? 100 : 0);  // no frame drawn
    return;
  }
  if (!v) Animate();
}

void TransitionDriver::Shutdown() {
  if (animateThread_) animateThread_->Terminate();
  WaitForWorkers();
}

void TransitionDriver::RunWorkerStep(TAnimateThread* worker) {
  if (worker != animateThread_) return;
  workerInStep_ = worker;
  try {
    StepFrame();
  } catch (...) {
    workerInStep_ = nullptr;
    throw;
  }
  workerInStep_ = nullptr;
}

void TransitionDriver::WorkerEnded(TAnimateThread* worker) {
  if (worker == animateThread_) DoComplete();
}

void TransitionDriver::RetireWorker() {
  animateThread_->Terminate();
  animateThread_ = nullptr;
}

void TransitionDriver::WaitForWorkers() {
  // A handler run while waiting may start another worker; wait for that one
  // too (it sees Stopping or its termination and ends at once).
  while (!workerEnds_.empty()) {
    const std::shared_ptr<EndSignal> end = workerEnds_.back();
    WaitServing(end);
    std::erase(workerEnds_, end);
  }
}

}  // namespace orbel
