// Bitmap sizes, resizing and the padding of rows. (Bitmap files are tested
// with the codecs, tests/codecs/bmp_test.cpp.)
#include "raster/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "raster_fixtures.h"

namespace orbel {
namespace {

using testing::NoisePicture;

TEST(Bitmap, SizeLimitsAndResize) {
  EXPECT_TRUE(Bitmap(0, 5).Empty());
  EXPECT_TRUE(Bitmap(-1, 5).Empty());
  EXPECT_TRUE(Bitmap(INT32_MAX, INT32_MAX).Empty());  // would overflow width * height * 3
  EXPECT_FALSE(Bitmap::Create(100000, 100000).Ok());
  EXPECT_EQ(Bitmap(5, 2).Stride(), 16u);

  Bitmap b = NoisePicture(3, 2, 1);
  const Bitmap before = b;
  EXPECT_FALSE(b.Resize(-4, 2));
  EXPECT_EQ(b, before);
  ASSERT_TRUE(b.Resize(5, 3, {1, 2, 3}));
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5; ++x)
      EXPECT_EQ(b.Pixel(x, y), ((x < 3 && y < 2) ? before.Pixel(x, y) : Bgr{1, 2, 3}));
}

// Unset pixels are for producers that write every pixel; the padding they
// never write must still be defined (it reaches files and blits).
TEST(Bitmap, UnsetContentsKeepPaddingZeroAndTheSizeLimits) {
  for (int32_t w = 1; w <= 4; ++w) {
    {
      // Freed memory of the same size is what the allocator hands out next.
      Bitmap dirty(w, 3);
      std::memset(dirty.Data(), 0xA5, dirty.ByteSize());
    }
    const Bitmap b(w, 3, Bitmap::Contents::Unset);
    ASSERT_EQ(b.GetSize(), (Size{w, 3}));
    for (int32_t y = 0; y < 3; ++y)
      for (size_t i = static_cast<size_t>(w) * 3; i < b.Stride(); ++i)
        EXPECT_EQ(b.Row(y)[i], 0) << "width " << w << " row " << y << " byte " << i;
  }
  EXPECT_TRUE(Bitmap(-1, 5, Bitmap::Contents::Unset).Empty());
  EXPECT_FALSE(Bitmap::Create(100000, 100000, Bitmap::Contents::Unset).Ok());
}

}  // namespace
}  // namespace orbel
