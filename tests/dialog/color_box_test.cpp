// The colour picker's list: the named colours, and a stored colour without
// a name kept as one more entry so OK stores it unchanged.
#include "dialog/color_box.h"

#include <gtest/gtest.h>

#include <set>

namespace orbel {
namespace {

TEST(ColorBox, KeepsAStoredColourWithoutAName) {
  struct Case {
    int32_t stored;
    size_t count, index;
    const char* name;  // of the entry the picker shows
  };
  const Case cases[] = {
      {0x000000, 16, 0, "Black"},
      {0xFFFFFF, 16, 15, "White"},
      {0x0000FF, 16, 9, "Red"},  // 0x00BBGGRR: red is the low byte
      {0x123456, 17, 16, "$00123456"},
      {0x0000FE, 17, 16, "$000000FE"},  // one step from a name is not that name
      {static_cast<int32_t>(0x8000000F), 17, 16, "$8000000F"},  // a system colour
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TColorItem> items = ColorBoxItems(c.stored);
    ASSERT_EQ(items.size(), c.count);
    ASSERT_EQ(ColorBoxIndex(c.stored), c.index);
    EXPECT_EQ(items[c.index].Color, c.stored);
    EXPECT_EQ(items[c.index].Name, c.name);
  }
}

TEST(ColorBox, NamesAndValuesAreDistinct) {
  std::set<int32_t> values;
  std::set<std::string> names;
  for (const TColorItem& c : NamedColors()) {
    values.insert(c.Color);
    names.insert(c.Name);
  }
  EXPECT_EQ(values.size(), NamedColors().size());
  EXPECT_EQ(names.size(), NamedColors().size());
}

}  // namespace
}  // namespace orbel
