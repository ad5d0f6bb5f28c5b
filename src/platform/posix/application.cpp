// The user-interface thread's message processing without a window system.
// Marshalled calls (sent) and posted calls wait in two queues on the thread
// that started the program: ProcessMessages runs both and then the timers
// that are due, a WaitServing wait runs only the sent ones, as a wait for a thread on Windows serves sent
// messages only. Tests drive the pump by calling ProcessMessages, exactly as
// the message loop would.
#include "platform/application.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/posix/timer_queue.h"

namespace orbel::platform {
namespace {

// Initialised before main, on the thread that runs main.
const std::thread::id g_mainThread = std::this_thread::get_id();

struct SentCall {
  const std::function<void()>* f;
  std::exception_ptr error;
  bool done = false;
};

struct Pump {
  std::mutex m;
  std::condition_variable cv;  // any change: a call queued, a call done, a signal raised
  std::deque<SentCall*> sent;
  std::deque<std::function<void()>> posted;
};

Pump& ThePump() {
  static Pump p;
  return p;
}

// Runs the queued sent calls; lk is held on entry and exit.
void ServeSentLocked(std::unique_lock<std::mutex>& lk) {
  Pump& p = ThePump();
  while (!p.sent.empty()) {
    SentCall* c = p.sent.front();
    p.sent.pop_front();
    lk.unlock();
    try {
      (*c->f)();
    } catch (...) {
      c->error = std::current_exception();
    }
    lk.lock();
    c->done = true;
    p.cv.notify_all();
  }
}

class PumpSignal final : public EndSignal {
 public:
  void Raise() override {
    Pump& p = ThePump();
    std::lock_guard<std::mutex> lk(p.m);
    raised_ = true;
    p.cv.notify_all();
  }
  bool Raised() const override {
    std::lock_guard<std::mutex> lk(ThePump().m);
    return raised_;
  }
  bool RaisedLocked() const { return raised_; }

 private:
  bool raised_ = false;
};

}  // namespace

bool InMainThread() { return std::this_thread::get_id() == g_mainThread; }

void ProcessMessages() {
  if (!InMainThread()) return;
  Pump& p = ThePump();
  std::unique_lock<std::mutex> lk(p.m);
  ServeSentLocked(lk);
  // Only what was posted before this call: a posted call that posts again
  // runs at the next call, as a re-posted message would.
  std::deque<std::function<void()>> posted;
  posted.swap(p.posted);
  while (!posted.empty()) {
    std::function<void()> f = std::move(posted.front());
    posted.pop_front();
    lk.unlock();
    try {
      f();
    } catch (...) {
    }
    lk.lock();
    ServeSentLocked(lk);
  }
  lk.unlock();
  RunDueTimers();
}

void WaitForMessage(uint32_t timeoutMs) {
  timeoutMs = MsUntilNextTimer(timeoutMs);
  Pump& p = ThePump();
  std::unique_lock<std::mutex> lk(p.m);
  p.cv.wait_for(lk, std::chrono::milliseconds(timeoutMs),
                [&] { return !p.sent.empty() || !p.posted.empty(); });
}

void RunInMainThread(const std::function<void()>& f) {
  if (InMainThread()) {
    f();
    return;
  }
  Pump& p = ThePump();
  SentCall call{&f, nullptr, false};
  {
    std::unique_lock<std::mutex> lk(p.m);
    p.sent.push_back(&call);
    p.cv.notify_all();
    p.cv.wait(lk, [&] { return call.done; });
  }
  if (call.error) std::rethrow_exception(call.error);
}

void PostToMainThread(std::function<void()> f) {
  Pump& p = ThePump();
  std::lock_guard<std::mutex> lk(p.m);
  p.posted.push_back(std::move(f));
  p.cv.notify_all();
}

std::shared_ptr<EndSignal> MakeEndSignal() { return std::make_shared<PumpSignal>(); }

void WaitServing(const std::shared_ptr<EndSignal>& signal) {
  auto* s = static_cast<PumpSignal*>(signal.get());
  std::unique_lock<std::mutex> lk(ThePump().m);
  for (;;) {
    ServeSentLocked(lk);
    if (s->RaisedLocked()) return;
    ThePump().cv.wait(lk);
  }
}

}  // namespace orbel::platform
