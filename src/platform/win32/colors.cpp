// System colours on Windows: the colour scheme the user has now.
#include <windows.h>

#include "platform/system_colors.h"

namespace orbel::platform {

TColor SystemColor(uint32_t index) {
  return static_cast<TColor>(GetSysColor(static_cast<int>(index)));
}

}  // namespace orbel::platform
