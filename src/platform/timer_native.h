// The per-system half of TTimer: the system timer behind one TTimer.
#pragma once

#include <cstdint>

#include "platform/timer.h"

namespace orbel::platform {

struct TTimer::Native {
  uintptr_t id = 0;  // 0: not running
};

// Starts the system timer: every intervalMs, timer->Fire() runs from the
// user-interface thread's message processing.
void StartNative(TTimer::Native& n, TTimer* timer, uint32_t intervalMs);
void StopNative(TTimer::Native& n);

}  // namespace orbel::platform
