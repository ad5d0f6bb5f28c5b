// TTimer: a timer of the user-interface thread. While enabled, with a
// non-zero Interval and an OnTimer handler, it fires OnTimer every Interval
// milliseconds from the message processing of the user-interface thread
// (never from another thread). Writing Interval or Enabled starts the
// period afresh. Create, change and destroy it on the user-interface thread.
#pragma once

#include <cstdint>
#include <functional>

namespace orbel {

class TTimer {
 public:
  TTimer();
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  uint32_t Interval() const { return interval_; }
  void SetInterval(uint32_t ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  void SetOnTimer(std::function<void(TTimer*)> handler);

  // Called by the platform's message processing when the period is over.
  void Fire() {
    if (onTimer_) onTimer_(this);
  }

 private:
  // Stops the system timer and, when the timer should run, starts it again.
  void Restart();

  uint32_t interval_ = 1000;
  bool enabled_ = true;
  std::function<void(TTimer*)> onTimer_;
  uintptr_t timerId_ = 0;  // the pump's timer while running, else 0
};

}  // namespace orbel
