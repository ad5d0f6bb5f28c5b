// The row widening of 32-bit display surfaces: the fast form gives what
// the plain form gives for every row length and start, and the plain form
// puts each pixel's bytes where a 32-bit bitmap wants them.
#include "raster/bgr_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbel::testing {
namespace {

TEST(BgrRows, PlainPutsEachPixelInPlace) {
  const uint8_t row[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  for (int32_t n = 0; n <= 5; ++n) {
    SCOPED_TRACE(n);
    std::vector<uint32_t> out(6, 0xDEADBEEFu);
    BgrRowTo32Plain(row, out.data(), n);
    for (int32_t i = 0; i < n; ++i)
      EXPECT_EQ(out[static_cast<size_t>(i)], uint32_t{row[3 * i]} | uint32_t{row[3 * i + 1]} << 8 |
                                                 uint32_t{row[3 * i + 2]} << 16);
    EXPECT_EQ(out[static_cast<size_t>(n)], 0xDEADBEEFu) << "nothing past the row";
  }
}

// Rows of every length up to 70 pixels from every start within 4 bytes, each
// in a buffer of its own exact size, so reading past the row shows under the
// address sanitizer.
TEST(BgrRows, FastFormAgreesWithThePlainOne) {
  for (int32_t n = 0; n <= 70; ++n) {
    for (int32_t offset = 0; offset < 4; ++offset) {
      SCOPED_TRACE(::testing::Message() << n << " pixels, offset " << offset);
      std::vector<uint8_t> row(static_cast<size_t>(offset + 3 * n));
      for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i * 37 + n);
      std::vector<uint32_t> plain(static_cast<size_t>(n) + 1, 7),
          fast(static_cast<size_t>(n) + 1, 7);
      BgrRowTo32Plain(row.data() + offset, plain.data(), n);
      BgrRowTo32(row.data() + offset, fast.data(), n);
      ASSERT_EQ(fast, plain);
    }
  }
}

}  // namespace
}  // namespace orbel::testing
