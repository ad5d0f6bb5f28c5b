// The worker thread object on top of std::thread (MinGW's posix-thread
// variant provides it on Windows too); priorities and the marshalled call are
// the per-system pieces (platform/thread_priority.h, the application's pump).
#include "components/thread.h"

#include <thread>

#include "platform/thread_priority.h"

namespace orbel {

struct TThread::Native {
  std::thread thread;
};

int32_t OsThreadPriority(TThreadPriority p) {
  static constexpr int32_t kMap[] = {-15, -2, -1, 0, 1, 2, 15};
  return p <= tpTimeCritical ? kMap[p] : 0;
}

TThread::TThread() : ended_(MakeEndSignal()), native_(std::make_unique<Native>()) {}

TThread::~TThread() {
  if (native_->thread.joinable()) {
    Terminate();
    // The thread's end notification needs the user-interface thread: serve
    // it while waiting, or both wait for each other.
    if (InMainThread()) WaitServing(ended_);
    native_->thread.join();
  }
}

void TThread::Start() {
  native_->thread = std::thread(&TThread::Run, this);
  // A self-freeing thread deletes its object on its own thread; nobody joins.
  if (FreeOnTerminate) native_->thread.detach();
}

void TThread::Run(TThread* self) {
  platform::ApplyThreadPriority(OsThreadPriority(self->Priority));
  try {
    self->Execute();
  } catch (...) {
    // The thread ends; what went wrong was the Execute body's business.
  }
  const std::shared_ptr<EndSignal> ended = self->ended_;
  if (self->OnTerminate) {
    try {
      RunInMainThread([self] { self->OnTerminate(self); });
    } catch (...) {
    }
  }
  if (self->FreeOnTerminate) delete self;
  ended->Raise();
}

}  // namespace orbel
