// The playing thread's priority: the -15 .. 15 scale is the system's own
// (THREAD_PRIORITY_IDLE .. THREAD_PRIORITY_TIME_CRITICAL).
#include <windows.h>

#include <algorithm>

#include "mpegaudio/backend.h"

namespace mpegaudio {

void ApplyThreadPriority(int32_t priority) {
  int p = priority <= -15  ? THREAD_PRIORITY_IDLE
          : priority >= 15 ? THREAD_PRIORITY_TIME_CRITICAL
                           : std::clamp(priority, -2, 2);
  SetThreadPriority(GetCurrentThread(), p);
}

}  // namespace mpegaudio
