// The message processing's side of the timers without a window system.
#pragma once

#include <cstdint>

namespace orbel::platform {

// Fires every running timer whose period is over (user-interface thread).
void RunDueTimers();
// Milliseconds until the next timer is due, at most atMost.
uint32_t MsUntilNextTimer(uint32_t atMost);

}  // namespace orbel::platform
