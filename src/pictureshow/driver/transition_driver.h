// TransitionDriver: runs a transition of the picture-show control. It starts
// it, moves Progress by Step, paces the steps (a worker thread, or a loop
// that processes messages between them), completes it, stops it and holds
// it in manual mode. It knows nothing of pictures or painting: the control
// that owns it is its Host, which prepares the transition's bitmaps, draws
// the frame at a position and fires the control's events.
//
//   Idle --Execute--> Driven --end--> Idle (Completed)
//                     Driven --Stop--> Idle (Interrupted)
//   Execute with Manual, or Manual on while Driven --> Held
//   Held --Manual off--> Driven;  Held --Stop--> Idle (Interrupted)
//
// Thread rules: every member is called on the user-interface thread, and
// every call into the Host comes from there. The one exception is the worker
// (TAnimateThread), which only reads the atomics Manual, Stopping, Progress,
// Reverse and Delay, reads the tick source and sleeps on it, and has
// RunWorkerStep and WorkerEnded run on the user-interface thread through
// marshalled calls it waits for. Whoever waits on the user-interface thread
// for a worker serves those calls while waiting (WaitForWorkers), or the two
// threads would wait for each other. Everything else (Busy, Step, Threaded,
// ThreadPriority, the worker pointers) is the user-interface thread's alone;
// the ThreadSanitizer runs of the driver tests hold the worker to that.
//
// A worker frees itself when it ends, so the driver never waits on the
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
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/result.h"
#include "components/thread.h"
#include "platform/tick_source.h"

namespace orbel {

class TAnimateThread;

class TransitionDriver {
 public:
  // How a transition ended: at its end position, or cut short (Stop, or an
  // error while starting it).
  enum class Ending : uint8_t { Completed, Interrupted };

  // What the driver needs of the control it runs a transition for. Called on
  // the user-interface thread only, from inside the driver's own calls.
  class Host {
   public:
    // Sizes and fills the transition's bitmaps from what is shown now and
    // the new picture; a failure, changing nothing, when they cannot be made.
    virtual Result<void> PrepareTransition() = 0;
    // Progress is about to move back: a frame repaints only what it changes,
    // so the whole picture has to be repainted.
    virtual void InvalidateTransition() = 0;
    // Composes and shows the frame at progress with step; returns the
    // position after the frame (progress, or the end when the frame ended
    // the transition at once). progress unchanged when nothing is set up.
    virtual uint8_t DrawTransitionFrame(uint8_t progress, uint16_t step) = 0;
    // A frame step has been drawn at the new Progress.
    virtual void TransitionProgressed() = 0;
    // The transition is over (Busy is false again); its bitmaps can go.
    virtual void TransitionEnded(Ending how) = 0;

   protected:
    ~Host() = default;
  };

  // host must outlive the driver; its owner calls Shutdown before the host
  // goes away.
  explicit TransitionDriver(Host& host) : host_(host) {}
  TransitionDriver(const TransitionDriver&) = delete;
  TransitionDriver& operator=(const TransitionDriver&) = delete;

  // --- settings: Delay, Step and Reverse are read afresh at every frame
  // step; Threaded and ThreadPriority at the next transition.
  bool Threaded() const { return threaded_; }
  void SetThreaded(bool v) { threaded_ = v; }
  TThreadPriority ThreadPriority() const { return threadPriority_; }
  void SetThreadPriority(TThreadPriority v) { threadPriority_ = v; }
  bool Manual() const { return manual_.load(); }
  // On while Driven holds the transition; off while Held drives it on.
  // While Idle it only moves Progress to the start (no frame drawn).
  void SetManual(bool v);
  uint16_t Step() const { return step_; }
  // 0 is stored as 1, values above 100 as 100.
  void SetStep(uint32_t v);
  uint16_t Delay() const { return delay_.load(); }
  void SetDelay(uint16_t v) { delay_.store(v); }
  bool Reverse() const { return reverse_.load(); }
  void SetReverse(bool v) { reverse_.store(v); }

  // Where the driver reads time and sleeps; the system's by default (null
  // too). The source must outlive every transition that uses it.
  void SetTickSource(platform::TickSource* source) {
    ticks_ = source ? source : &platform::SystemTicks();
  }
  platform::TickSource& Ticks() const { return *ticks_; }

  // --- running --------------------------------------------------------
  // Prepares a transition and draws its start, then drives it unless
  // Manual. Threaded, it returns at once; unthreaded, when the transition
  // has ended, been stopped or been switched to manual mode. Nothing while
  // Busy or when the Host cannot prepare it.
  void Execute();
  // Ends the running transition at once, keeping the last frame, as
  // Ending::Interrupted.
  void Stop();
  bool Busy() const { return busy_; }
  bool Stopping() const { return stopping_.load(); }
  uint8_t Progress() const { return progress_.load(); }
  // Moves the running transition to value (above 100: 100) and draws that
  // frame; nothing while Idle or when value is the current position.
  void SetProgress(uint32_t value);
  // Draws the frame at the current Progress.
  void DrawFrame();
  // The worker of the running threaded transition, or null.
  TAnimateThread* Worker() const { return animateThread_; }

  // Asks the running worker to terminate and waits (serving its marshalled
  // calls) until every worker has ended; a transition a worker drove ends
  // meanwhile. The owner calls it before the Host goes away.
  void Shutdown();

 private:
  friend class TAnimateThread;

  void Animate();
  // The step rule: Progress moves by Step towards the end.
  void StepFrame();
  bool AtEnd() const;
  void DoComplete();
  // The worker's pieces, run on the user-interface thread. A worker that is
  // no longer the driver's own (see RetireWorker) gets nothing done.
  void RunWorkerStep(TAnimateThread* worker);
  void WorkerEnded(TAnimateThread* worker);
  // Lets go of the running worker without waiting for it: it is asked to
  // terminate and its end is still awaited by Stop and Shutdown, but it
  // steps and completes nothing more.
  void RetireWorker();
  // Waits (serving the workers' marshalled calls) until every worker this
  // driver started has ended.
  void WaitForWorkers();

  Host& host_;
  bool threaded_ = true;
  TThreadPriority threadPriority_ = tpNormal;
  uint16_t step_ = 4;
  bool busy_ = false;
  // Read by the worker between its steps; written on the user-interface
  // thread only.
  std::atomic<bool> manual_{false};
  std::atomic<uint16_t> delay_{30};
  std::atomic<uint8_t> progress_{0};
  std::atomic<bool> reverse_{false};
  std::atomic<bool> stopping_{false};

  TAnimateThread* animateThread_ = nullptr;
  // The worker whose frame step runs now, if any: Stop called from inside
  // that step cannot wait for the worker, which waits for the step.
  TAnimateThread* workerInStep_ = nullptr;
  // The ends of the workers started and not yet seen ended. A worker frees
  // itself, so these signals, not the worker objects, are what is awaited.
  std::vector<std::shared_ptr<EndSignal>> workerEnds_;
  platform::TickSource* ticks_ = &platform::SystemTicks();
};

}  // namespace orbel
