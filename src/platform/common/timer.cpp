// The timer's settings; starting and stopping the system timer is per
// system (Native, StartNative, StopNative).
#include "platform/timer.h"

#include "platform/timer_native.h"

namespace orbel::platform {

TTimer::TTimer() : native_(std::make_unique<Native>()) {}

TTimer::~TTimer() { StopNative(*native_); }

void TTimer::SetInterval(uint32_t ms) {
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

void TTimer::Restart() {
  StopNative(*native_);
  if (enabled_ && interval_ > 0 && onTimer_) StartNative(*native_, this, interval_);
}

}  // namespace orbel::platform
