// A clock for running without a screen: its time moves only when it is read
// (by PerRead ms, so a loop that polls it always gets out), when it is
// slept on or waited on for a message (by the time asked for, at once), and
// when its owner moves it (Advance). A
// transition driven by it runs every frame at the pace its Delay asks for,
// without waiting in real time, which is what tests and offline rendering
// want. Safe from the worker and the user-interface thread at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/tick_source.h"

namespace orbel::platform {

class VirtualTicks final : public TickSource {
 public:
  explicit VirtualTicks(uint32_t start = 1000, uint32_t perRead = 1)
      : now_(start), perRead_(perRead) {}

  uint32_t GetTickCount() override { return now_.fetch_add(perRead_); }
  void Sleep(uint32_t ms) override {
    {
      std::lock_guard<std::mutex> lk(m_);
      sleeps_.push_back(ms);
    }
    now_.fetch_add(ms);
  }
  // No real wait: a message that is pending is handled by the caller's next
  // processing all the same.
  void WaitForMessage(MessagePump&, uint32_t ms) override { now_.fetch_add(ms); }
  // Moves the time by ms at once, as a machine that wakes from sleep sees
  // its tick count jump (or a counter pass its wrap); no sleep is recorded.
  void Advance(uint32_t ms) { now_.fetch_add(ms); }
  // The time now, without moving it.
  uint32_t Now() const { return now_.load(); }
  // Every sleep so far, in order.
  std::vector<uint32_t> Sleeps() const {
    std::lock_guard<std::mutex> lk(m_);
    return sleeps_;
  }

 private:
  std::atomic<uint32_t> now_;
  const uint32_t perRead_;
  mutable std::mutex m_;
  std::vector<uint32_t> sleeps_;
};

}  // namespace orbel::platform
