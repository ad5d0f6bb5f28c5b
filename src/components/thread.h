// TThread: a worker thread object.
//
// Execute runs on a new thread; Synchronize has the user-interface thread run
// a call while the worker waits. When Execute returns, the termination
// notification runs on the user-interface thread (marshalled; the worker
// waits for it), then a thread marked FreeOnTerminate deletes itself. Its
// EndSignal is raised after all of that, so a waiter can hold on to the
// signal rather than to the object.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "components/application.h"

namespace orbel {

enum TThreadPriority : uint8_t {
  tpIdle,
  tpLowest,
  tpLower,
  tpNormal,
  tpHigher,
  tpHighest,
  tpTimeCritical
};

// The operating system's priority for a thread priority: -15, -2, -1, 0, 1,
// 2, 15.
int32_t OsThreadPriority(TThreadPriority p);

class TThread {
 public:
  TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;
  // Waits for a running thread that does not free itself.
  virtual ~TThread();

  // Starts Execute on a new thread. Call once, on the user-interface thread.
  void Start();

  void Terminate() { terminated_.store(true); }
  bool Terminated() const { return terminated_.load(); }

  bool FreeOnTerminate = false;
  TThreadPriority Priority = tpNormal;
  std::function<void(TThread*)> OnTerminate;

  // Raised when the thread has finished, notification and self-deletion
  // included.
  std::shared_ptr<EndSignal> Ended() const { return ended_; }

 protected:
  virtual void Execute() = 0;
  void Synchronize(const std::function<void()>& f) { RunInMainThread(f); }

 private:
  static void Run(TThread* self);

  std::atomic<bool> terminated_{false};
  std::shared_ptr<EndSignal> ended_;
  struct Native;
  std::unique_ptr<Native> native_;
};

}  // namespace orbel
