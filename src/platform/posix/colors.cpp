// System colours without a desktop: the standard scheme's values.
#include "platform/system_colors.h"

namespace orbel::platform {

// Looks the index up in a fixed table of 31 entries; any index from 31 up returns 0 rather than
// reading past the table, so SystemColor(31) gives 0.
TColor SystemColor(uint32_t index) {
  static constexpr TColor kScheme[] = {
      0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
      0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
      0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
      0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xC8D0D4, 0xC8D0D4};
  return index < sizeof(kScheme) / sizeof(kScheme[0]) ? kScheme[index] : 0;
}

}  // namespace orbel::platform
