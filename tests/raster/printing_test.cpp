// What a failing test shows of a region, a bitmap or a pixel: the values,
// through the same printer GoogleTest uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/bitmap.h"
#include "raster/region.h"

namespace orbel {
namespace {

using ::testing::PrintToString;

TEST(Printing, RegionAsItsRectangles) {
  EXPECT_EQ(PrintToString(Region()), "{}");
  EXPECT_EQ(PrintToString(Region::FromRect({1, 2, 3, 4})), "{(1,2,3,4)}");
  const std::vector<Rect> two = {{0, 0, 2, 1}, {3, 0, 4, 2}};
  EXPECT_EQ(PrintToString(Region::FromRects(two)), "{(0,0,2,1) (3,0,4,1) (3,1,4,2)}");

  // A long region stops after kPrintedRects rectangles and counts the rest.
  std::vector<Rect> dots;
  for (int32_t i = 0; i < Region::kPrintedRects + 6; ++i) dots.push_back({2 * i, 0, 2 * i + 1, 1});
  const std::string text = PrintToString(Region::FromRects(dots));
  EXPECT_EQ(text.rfind("{(0,0,1,1) (2,0,3,1) ", 0), 0u) << text;
  EXPECT_EQ(text.substr(text.size() - 12), " ... 6 more}") << text;
}

TEST(Printing, BitmapAsItsSizeAndSmallOnesPixelByPixel) {
  EXPECT_EQ(PrintToString(Bgr{1, 2, 0xAB}), "0102ab");
  EXPECT_EQ(PrintToString(Bitmap()), "0x0 bitmap");

  Bitmap small(2, 2);
  small.SetPixel(0, 0, {1, 2, 3});
  small.SetPixel(1, 1, {255, 255, 255});
  EXPECT_EQ(PrintToString(small), "2x2 bitmap {\n  010203 000000\n  000000 ffffff\n}");

  // Larger ones print their size and a hash, which tells two apart.
  Bitmap wide(Bitmap::kPrintedSide + 1, 1), other(Bitmap::kPrintedSide + 1, 1);
  other.SetPixel(16, 0, {0, 0, 1});
  const std::string a = PrintToString(wide), b = PrintToString(other);
  EXPECT_EQ(a.rfind("17x1 bitmap, pixel hash ", 0), 0u) << a;
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace orbel
