// The system colour scheme: the plain colour the desktop shows for one of
// its named colours (window, button face, caption text, ...).
#pragma once

#include <cstdint>

#include "raster/bitmap.h"

namespace orbel::platform {

// The 0x00BBGGRR value of system colour index (COLOR_WINDOW and friends);
// black for an index the system does not know.
TColor SystemColor(uint32_t index);

// A colour as a plain 0x00BBGGRR value: negative values name a system
// colour (its index in the low byte) and are looked up.
inline TColor ResolveColor(TColor color) {
  if (color >= 0) return color & 0x00FFFFFF;
  return SystemColor(static_cast<uint32_t>(color) & 0xFF);
}

}  // namespace orbel::platform
