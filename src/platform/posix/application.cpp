// The user-interface thread's message processing without a window system:
// marshalled calls wait in a queue that ProcessMessages (or a WaitServing
// wait) runs on the thread that started the program. Tests drive it by
// calling ProcessMessages, exactly as the message loop would.
#include "platform/application.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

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
};

Pump& ThePump() {
  static Pump p;
  return p;
}

// Runs the queued calls; lk is held on entry and exit.
void ServeLocked(std::unique_lock<std::mutex>& lk) {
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
  std::unique_lock<std::mutex> lk(ThePump().m);
  ServeLocked(lk);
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

std::shared_ptr<EndSignal> MakeEndSignal() { return std::make_shared<PumpSignal>(); }

void WaitServing(const std::shared_ptr<EndSignal>& signal) {
  auto* s = static_cast<PumpSignal*>(signal.get());
  std::unique_lock<std::mutex> lk(ThePump().m);
  for (;;) {
    ServeLocked(lk);
    if (s->RaisedLocked()) return;
    ThePump().cv.wait(lk);
  }
}

}  // namespace orbel::platform
