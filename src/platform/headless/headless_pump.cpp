// The headless message pump: two queues and a timer table.
#include "platform/headless/headless_pump.h"

#include <chrono>
#include <exception>
#include <utility>
#include <vector>

namespace orbel::platform {

struct HeadlessPump::SentCall {
  const std::function<void()>* f;
  std::exception_ptr error;
  bool done = false;
};

class HeadlessPump::Signal final : public EndSignal {
 public:
  explicit Signal(HeadlessPump& pump) : pump_(pump) {}
  void Raise() override {
    std::lock_guard<std::mutex> lk(pump_.m_);
    raised_ = true;
    pump_.cv_.notify_all();
  }
  bool Raised() const override {
    std::lock_guard<std::mutex> lk(pump_.m_);
    return raised_;
  }
  bool RaisedLocked() const { return raised_; }

 private:
  HeadlessPump& pump_;
  bool raised_ = false;
};

HeadlessPump::HeadlessPump(TickSource& ticks)
    : mainThread_(std::this_thread::get_id()), ticks_(ticks) {}

bool HeadlessPump::InMainThread() const { return std::this_thread::get_id() == mainThread_; }

void HeadlessPump::ServeSentLocked(std::unique_lock<std::mutex>& lk) {
  while (!sent_.empty()) {
    SentCall* c = sent_.front();
    sent_.pop_front();
    lk.unlock();
    try {
      (*c->f)();
    } catch (...) {
      c->error = std::current_exception();
    }
    lk.lock();
    c->done = true;
    cv_.notify_all();
  }
}

void HeadlessPump::ProcessMessages() {
  if (!InMainThread()) return;
  std::unique_lock<std::mutex> lk(m_);
  ServeSentLocked(lk);
  // Only what was posted before this call: a posted call that posts again
  // runs at the next call, as a re-posted message would.
  std::deque<std::function<void()>> posted;
  posted.swap(posted_);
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

void HeadlessPump::WaitForMessage(uint32_t timeoutMs) {
  timeoutMs = MsUntilNextTimer(timeoutMs);
  std::unique_lock<std::mutex> lk(m_);
  cv_.wait_for(lk, std::chrono::milliseconds(timeoutMs),
               [&] { return !sent_.empty() || !posted_.empty(); });
}

void HeadlessPump::RunInMainThread(const std::function<void()>& f) {
  if (InMainThread()) {
    f();
    return;
  }
  SentCall call{&f, nullptr, false};
  {
    std::unique_lock<std::mutex> lk(m_);
    sent_.push_back(&call);
    QueuedLocked();
    cv_.wait(lk, [&] { return call.done; });
  }
  if (call.error) std::rethrow_exception(call.error);
}

void HeadlessPump::PostToMainThread(std::function<void()> f) {
  std::lock_guard<std::mutex> lk(m_);
  posted_.push_back(std::move(f));
  QueuedLocked();
}

void HeadlessPump::QueuedLocked() {
  cv_.notify_all();
  if (wake_) wake_();
}

void HeadlessPump::SetWake(std::function<void()> wake) {
  std::lock_guard<std::mutex> lk(m_);
  wake_ = std::move(wake);
}

std::shared_ptr<EndSignal> HeadlessPump::MakeEndSignal() { return std::make_shared<Signal>(*this); }

void HeadlessPump::WaitServing(const std::shared_ptr<EndSignal>& signal) {
  auto* s = static_cast<Signal*>(signal.get());
  std::unique_lock<std::mutex> lk(m_);
  for (;;) {
    ServeSentLocked(lk);
    if (s->RaisedLocked()) return;
    cv_.wait(lk);
  }
}

uintptr_t HeadlessPump::StartTimer(uint32_t intervalMs, std::function<void()> fire) {
  const uintptr_t id = nextTimerId_++;
  timers_[id] = {std::move(fire), intervalMs, ticks_.GetTickCount()};
  return id;
}

void HeadlessPump::StopTimer(uintptr_t id) { timers_.erase(id); }

void HeadlessPump::RunDueTimers() {
  const uint32_t now = ticks_.GetTickCount();
  // Each due timer with its count of firings: a handler that processes
  // messages itself (a transition paced on this thread) fires the other due
  // timers from there, and those must not fire again here for the same
  // period. Several are due together whenever the clock jumps.
  std::vector<std::pair<uintptr_t, uint64_t>> due;
  for (const auto& [id, t] : timers_)
    if (now - t.last >= t.interval) due.emplace_back(id, t.firings);
  for (const auto& [id, firings] : due) {
    // A handler may stop, restart or destroy any timer, this one included.
    const auto it = timers_.find(id);
    if (it == timers_.end() || it->second.firings != firings) continue;
    ++it->second.firings;
    it->second.last = now;
    const std::function<void()> fire = it->second.fire;  // the entry may go
    try {
      fire();
    } catch (...) {
    }
  }
}

uint32_t HeadlessPump::MsUntilNextTimer(uint32_t atMost) const {
  const uint32_t now = ticks_.GetTickCount();
  uint32_t wait = atMost;
  for (const auto& [id, t] : timers_) {
    const uint32_t passed = now - t.last;
    const uint32_t left = passed >= t.interval ? 0 : t.interval - passed;
    if (left < wait) wait = left;
  }
  return wait;
}

}  // namespace orbel::platform
