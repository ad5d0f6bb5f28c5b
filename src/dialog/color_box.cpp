// The colour picker's list; see color_box.h.
#include "dialog/color_box.h"

#include <array>
#include <cstdio>

namespace orbel {

std::span<const TColorItem> NamedColors() {
  // Values keep the 0x00BBGGRR layout: "Red" is 0x0000FF with red in the low byte, "Blue"
  // 0xFF0000.
  static const std::array<TColorItem, 16> kNamed{{
      {0x000000, "Black"},
      {0x000080, "Maroon"},
      {0x008000, "Green"},
      {0x008080, "Olive"},
      {0x800000, "Navy"},
      {0x800080, "Purple"},
      {0x808000, "Teal"},
      {0x808080, "Gray"},
      {0xC0C0C0, "Silver"},
      {0x0000FF, "Red"},
      {0x00FF00, "Lime"},
      {0x00FFFF, "Yellow"},
      {0xFF0000, "Blue"},
      {0xFF00FF, "Fuchsia"},
      {0xFFFF00, "Aqua"},
      {0xFFFFFF, "White"},
  }};
  return kNamed;
}

std::vector<TColorItem> ColorBoxItems(int32_t stored) {
  const std::span<const TColorItem> named = NamedColors();
  std::vector<TColorItem> items(named.begin(), named.end());
  for (const TColorItem& item : named) {
    // A named value returns the sixteen entries alone; the extra entry exists only for an unnamed
    // colour.
    if (item.Color == stored) return items;
  }
  // The value as the settings file spells colours' bytes: $00BBGGRR.
  char text[16];
  // Example: 0x123456 gives "$00123456"; a negative system colour is cast to unsigned, so -16
  // gives "$FFFFFFF0".
  std::snprintf(text, sizeof text, "$%08X", static_cast<uint32_t>(stored));
  items.push_back({stored, text});
  return items;
}

size_t ColorBoxIndex(int32_t stored) {
  const std::span<const TColorItem> named = NamedColors();
  for (size_t i = 0; i < named.size(); ++i) {
    if (named[i].Color == stored) return i;
  }
  // An unnamed colour sits at named.size(), 16, exactly where ColorBoxItems appends it.
  return named.size();
}

}  // namespace orbel
