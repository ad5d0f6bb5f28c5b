// Thread priorities as the operating system takes them: the scale runs from
// -15 (idle) through 0 (normal) to 15 (time critical).
#pragma once

#include <cstdint>

namespace orbel::platform {

// Applies the priority to the calling thread, as far as the system allows.
void ApplyThreadPriority(int32_t osPriority);

}  // namespace orbel::platform
