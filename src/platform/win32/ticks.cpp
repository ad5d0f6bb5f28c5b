// The millisecond tick counter and sleep on Windows.
//
// The counter is taken from the performance counter, not from the system's
// GetTickCount: that one moves in steps of the timer interrupt (10 to 16 ms,
// and so under Wine), so a frame step that took 2 ms could read as 16 and
// the worker would sleep only what was left of the delay after that, giving
// frames faster than the delay allows. Sleep likewise keeps sleeping until
// the counter shows the whole time has passed, since the system's sleep may
// return early for waits shorter than the timer interval.
#include "platform/ticks.h"

#include <windows.h>

namespace orbel::platform {
namespace {

int64_t Frequency() {
  static const int64_t f = [] {
    LARGE_INTEGER v;
    QueryPerformanceFrequency(&v);
    return v.QuadPart > 0 ? v.QuadPart : int64_t{1000};
  }();
  return f;
}

// Milliseconds since an arbitrary start, without overflow for centuries.
int64_t NowMs() {
  LARGE_INTEGER v;
  QueryPerformanceCounter(&v);
  const int64_t f = Frequency();
  return v.QuadPart / f * 1000 + v.QuadPart % f * 1000 / f;
}

}  // namespace

uint32_t GetTickCount() { return static_cast<uint32_t>(NowMs()); }

void Sleep(uint32_t milliseconds) {
  const int64_t until = NowMs() + milliseconds;
  ::Sleep(milliseconds);
  for (int64_t now = NowMs(); now < until; now = NowMs()) ::Sleep(static_cast<DWORD>(until - now));
}

}  // namespace orbel::platform
