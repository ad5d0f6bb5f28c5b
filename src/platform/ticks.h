// The operating system's millisecond tick counter and sleep. Differences of
// tick counts are taken as unsigned 32-bit values, so a wrap does no harm.
#pragma once

#include <cstdint>

namespace orbel::platform {

uint32_t GetTickCount();
void Sleep(uint32_t milliseconds);

}  // namespace orbel::platform
