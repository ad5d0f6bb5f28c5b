// The colour picker's list: the named colours, each shown with its name,
// and a stored colour that has no name kept as one more entry (shown by its
// value), so opening the dialog and pressing OK never changes a colour the
// author chose.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

struct TColorItem {
  int32_t Color;  // 0x00BBGGRR, or negative for a system colour
  std::string Name;
};

// The sixteen named colours, in the order the picker lists them.
std::span<const TColorItem> NamedColors();

// What the picker lists when it shows stored: the named colours, then
// stored when none of them has its value.
std::vector<TColorItem> ColorBoxItems(int32_t stored);

// The position of stored in ColorBoxItems(stored).
size_t ColorBoxIndex(int32_t stored);

}  // namespace orbel
