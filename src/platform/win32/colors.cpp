// System colours on Windows: the colour scheme the user has now.
#include <windows.h>

#include "platform/graphics.h"

namespace orbel::platform {

TColor ColorToRGB(TColor color) {
  if (color >= 0) return color & 0x00FFFFFF;
  return static_cast<TColor>(GetSysColor(static_cast<int>(color & 0xFF)));
}

}  // namespace orbel::platform
