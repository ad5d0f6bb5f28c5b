// The timer's settings; the system timer behind it is the application's
// pump's.
#include "components/timer.h"

#include "components/application.h"

namespace orbel {

TTimer::TTimer() = default;

TTimer::~TTimer() {
  if (timerId_) Application().Pump().StopTimer(timerId_);
}

void TTimer::SetInterval(uint32_t ms) {
  // An unchanged value returns here, so writing the same Interval or Enabled keeps the running
  // period.
  if (ms == interval_) return;
  interval_ = ms;
  Restart();
}

void TTimer::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Restart();
}

void TTimer::SetOnTimer(std::function<void(TTimer*)> handler) {
  onTimer_ = std::move(handler);
  Restart();
}

// timerId_ of 0 means no pump timer; stopping before starting keeps at most one running.
void TTimer::Restart() {
  platform::MessagePump& pump = Application().Pump();
  if (timerId_) pump.StopTimer(timerId_);
  timerId_ = 0;
  // A zero interval or no handler leaves timerId_ at 0, so the destructor stops nothing.
  if (enabled_ && interval_ > 0 && onTimer_)
    timerId_ = pump.StartTimer(interval_, [this] { Fire(); });
}

}  // namespace orbel
