/*
 * Gives a millisecond tick count from the steady clock, which never steps back with wall-clock
 * changes, and sleeps the calling thread.
 */
#include "platform/ticks.h"

#include <chrono>
#include <thread>

namespace orbel::platform {

uint32_t GetTickCount() {
  const auto t = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps the low 32 bits, so the count wraps to zero after 2^32 ms, about 49.7 days.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(t).count());
}

void Sleep(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace orbel::platform
