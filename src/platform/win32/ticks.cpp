#include "platform/ticks.h"

#include <windows.h>

namespace orbel::platform {

uint32_t GetTickCount() { return ::GetTickCount(); }
void Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

}  // namespace orbel::platform
