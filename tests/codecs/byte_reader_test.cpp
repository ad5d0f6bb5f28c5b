// The checked reader of file fields: both byte orders, signed fields, and
// no read that reaches past the end, wherever it starts.
#include "codecs/byte_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace orbel {
namespace {

const std::vector<uint8_t> kBytes = {0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF, 0xFF, 0xFF};

TEST(ByteReader, ReadsLittleAndBigEndianFields) {
  const ByteReader le(kBytes);
  EXPECT_EQ(le.U8(0), 0x01);
  EXPECT_EQ(le.U16(0), 0x0201);
  EXPECT_EQ(le.U32(0), 0x04030201u);
  EXPECT_EQ(le.I16(4), -2);
  EXPECT_EQ(le.I32(4), -2);
  EXPECT_EQ(le.U32(4), 0xFFFFFFFEu);

  const ByteReader be(kBytes, ByteReader::Order::BigEndian);
  EXPECT_EQ(be.U16(0), 0x0102);
  EXPECT_EQ(be.U32(0), 0x01020304u);
  EXPECT_EQ(be.I16(6), -1);
  EXPECT_EQ(be.I32(4), static_cast<int32_t>(0xFEFFFFFF));

  EXPECT_EQ(LoadLe16(kBytes.data() + 1), 0x0302);
  EXPECT_EQ(LoadLe32(kBytes.data() + 4), 0xFFFFFFFEu);
}

TEST(ByteReader, NoReadReachesPastTheEnd) {
  const ByteReader r(kBytes);
  const size_t n = kBytes.size();
  EXPECT_TRUE(r.U8(n - 1));
  EXPECT_FALSE(r.U8(n));
  EXPECT_TRUE(r.U16(n - 2));
  EXPECT_FALSE(r.U16(n - 1));
  EXPECT_TRUE(r.U32(n - 4));
  EXPECT_FALSE(r.U32(n - 3));
  EXPECT_FALSE(r.I16(n - 1));
  EXPECT_FALSE(r.I32(n - 1));
  // Offsets near the top of the range must not wrap around to the start.
  constexpr size_t kFar = std::numeric_limits<size_t>::max();
  EXPECT_FALSE(r.U32(kFar));
  EXPECT_FALSE(r.U32(kFar - 2));
  EXPECT_FALSE(r.Has(2, kFar));
  EXPECT_FALSE(r.Span(kFar, 1));

  EXPECT_TRUE(r.Has(n, 0));
  EXPECT_FALSE(r.Has(n + 1, 0));
  ASSERT_TRUE(r.Span(6, 2));
  EXPECT_EQ(r.Span(6, 2)->data(), kBytes.data() + 6);
  EXPECT_FALSE(r.Span(6, 3));

  const ByteReader empty(std::span<const uint8_t>{});
  EXPECT_FALSE(empty.U8(0));
  EXPECT_TRUE(empty.Has(0, 0));
  EXPECT_EQ(empty.Size(), 0u);
}

}  // namespace
}  // namespace orbel
