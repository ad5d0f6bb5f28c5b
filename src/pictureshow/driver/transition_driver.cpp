// The transition driver of the picture-show control: starting a transition,
// moving Progress, pacing the steps (worker thread or message-pumping loop),
// completion, Stop and manual mode.
//
// Thread rules: everything here runs on the user-interface thread. The
// worker only reads the atomics Manual, Stopping, Progress, Reverse and
// Delay, sleeps, and has RunWorkerStep and WorkerEnded run here through
// marshalled calls. Whoever waits here for a worker serves those calls while
// waiting (WaitForWorkers), or the two threads would wait for each other.
//
// A worker frees itself when it ends, so the control never waits on the
// worker object: it keeps each worker's end signal and waits on that.
//
// Two situations would otherwise leave two drivers on one transition or
// wait forever, and are handled by retiring the worker (it is asked to
// terminate, still awaited, but steps and completes nothing more):
//  - Manual switched off again before the worker that noticed Manual on has
//    ended: a new worker drives, the old one goes quietly.
//  - Stop called from an event handler inside the worker's own frame step:
//    the worker waits for that step to return, so Stop cannot wait for the
//    worker; the transition ends at once and the worker goes quietly.
#include <algorithm>
#include <memory>

#include "components/application.h"
#include "pictureshow/driver/animate_thread.h"
#include "pictureshow/driver/step_rule.h"
#include "pictureshow/orbelscreen.h"
#include "raster/blit.h"

namespace orbel {

void TCustomOrbelscreen::SetProgress(uint32_t value) {
  const uint8_t v = ClampProgress(value);
  if (!busy_ || v == progress_.load()) return;
  // A frame repaints only what it changed, so going back repaints the whole
  // picture area.
  if (v < progress_.load() && !inPaint_)
    InvalidatePictureRect({0, 0, screenBitmap_->Width(), screenBitmap_->Height()});
  progress_.store(v);
  DrawFrame();
  if (OnProgress && !Destroying()) OnProgress(this);
}

void TCustomOrbelscreen::DrawFrame() {
  // Held for the whole frame: an event handler may stop the transition,
  // which lets go of the control's references.
  const std::shared_ptr<TBitmap> oldBitmap = oldBitmap_;
  const std::shared_ptr<TBitmap> newBitmap = newBitmap_;
  if (!oldBitmap || !newBitmap) return;  // no transition set up
  TBitmap* screen = screenBitmap_.get();

  FrameEvents events;
  auto frameEvent = [&](const TCustomDrawEvent& e) {
    return [this, &e, &newBitmap, screen] { e(this, newBitmap.get(), screen); };
  };
  if (OnBeforeNewFrame) events.OnBeforeNewFrame = frameEvent(OnBeforeNewFrame);
  if (OnCustomDraw) events.OnCustomDraw = frameEvent(OnCustomDraw);
  if (OnAfterNewFrame) events.OnAfterNewFrame = frameEvent(OnAfterNewFrame);
  events.InvalidatePictureRect = [this](const Rect& r) { InvalidatePictureRect(r); };

  const uint8_t before = progress_.load();
  ComposedFrame frame;
  {
    CanvasLock lock(screen->Canvas);
    const FrameInput in{oldBitmap->Pixels(), newBitmap->Pixels(), screen->Pixels(), before,
                        step_.load(),        style_.load()};
    frame = ComposeFrame(in, events);
  }
  // Style 0 without a custom-draw handler ends the transition in one frame.
  if (frame.Progress != before) progress_.store(frame.Progress);
  if (frame.Drawn && !inPaint_) Update();
}

void TCustomOrbelscreen::Execute() {
  if (busy_ || !picture_->HasGraphic()) return;
  busy_ = true;
  try {
    if (!PrepareTransition()) {
      busy_ = false;
      return;
    }
    if (!manual_.load()) Animate();
  } catch (...) {
    oldBitmap_.reset();
    newBitmap_.reset();
    busy_ = false;
    throw;
  }
}

Result<void> TCustomOrbelscreen::PrepareTransition() {
  const int32_t w = picture_->Width(), h = picture_->Height();
  // All three bitmaps are sized before anything else changes, so a size
  // they refuse leaves the control as it was. A new bitmap comes up white,
  // so transparent parts of a graphic do too.
  auto oldBitmap = std::make_shared<TBitmap>();
  auto newBitmap = std::make_shared<TBitmap>();
  TBitmap& screen = *screenBitmap_;
  screen.Canvas.BrushColor = Color();
  for (TBitmap* b : {oldBitmap.get(), newBitmap.get(), &screen})
    if (Result<void> sized = b->SetSize(w, h); !sized) return sized;
  UpdatePictureRect();

  // The old picture is what the window showed where the new one will lie,
  // background included: the last painted image of the control.
  const Rect area = !stretch_      ? pictureRect_
                    : stretchFine_ ? FitRect(pictureRect_, ClientRect())
                                   : ClientRect();
  CopyRect(oldBitmap->Pixels(), {0, 0, w, h}, bufferBitmap_->Pixels(), area);
  picture_->DrawOnto(newBitmap->Pixels(), 0, 0);

  oldBitmap_ = std::move(oldBitmap);
  newBitmap_ = std::move(newBitmap);
  SetProgress(reverse_.load() ? 100 : 0);
  return Success();
}

void TCustomOrbelscreen::StepFrame() {
  SetProgress(NextProgress(progress_.load(), step_.load(), reverse_.load()));
}

bool TCustomOrbelscreen::AtEnd() const { return ProgressAtEnd(progress_.load(), reverse_.load()); }

void TCustomOrbelscreen::Animate() {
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

void TCustomOrbelscreen::DoComplete() {
  animateThread_ = nullptr;
  if (manual_.load() && !stopping_.load()) return;  // held: waits for Progress from outside
  busy_ = false;
  oldBitmap_.reset();
  newBitmap_.reset();
  if (OnComplete && !Destroying() && !stopping_.load()) OnComplete(this);
}

void TCustomOrbelscreen::Stop() {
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

void TCustomOrbelscreen::SetManual(bool v) {
  if (v == manual_.load()) return;
  manual_.store(v);
  if (!busy_) {
    progress_.store(reverse_.load() ? 100 : 0);  // no frame drawn
    return;
  }
  if (!v) Animate();
}

void TCustomOrbelscreen::RunWorkerStep(TAnimateThread* worker) {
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

void TCustomOrbelscreen::WorkerEnded(TAnimateThread* worker) {
  if (worker == animateThread_) DoComplete();
}

void TCustomOrbelscreen::RetireWorker() {
  animateThread_->Terminate();
  animateThread_ = nullptr;
}

void TCustomOrbelscreen::WaitForWorkers() {
  // A handler run while waiting may start another worker; wait for that one
  // too (it sees Stopping or its termination and ends at once).
  while (!workerEnds_.empty()) {
    const std::shared_ptr<EndSignal> end = workerEnds_.back();
    WaitServing(end);
    std::erase(workerEnds_, end);
  }
}

}  // namespace orbel
