// Thread priorities on Windows: the priority values are the system's own
// (THREAD_PRIORITY_IDLE is -15, THREAD_PRIORITY_TIME_CRITICAL 15).
#include "platform/thread_priority.h"

#include <windows.h>

namespace orbel::platform {

void ApplyThreadPriority(int32_t osPriority) {
  ::SetThreadPriority(::GetCurrentThread(), osPriority);
}

}  // namespace orbel::platform
