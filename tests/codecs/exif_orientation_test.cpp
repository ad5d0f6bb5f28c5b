// The Exif orientation of JPEG files: both byte orders of the TIFF block,
// the tag's checks, and files cut or damaged anywhere, which count as
// stored upright.
#include "codecs/exif_orientation.h"

#include <gtest/gtest.h>

#include <vector>

#include "codecs/codec_fixtures.h"

namespace orbel {
namespace {

using orbel::testing::Cut;
using orbel::testing::PictureBytes;

struct Entry {
  uint16_t tag, type;
  uint32_t count;
  uint16_t value;
};

// A field of `bytes` bytes in the given byte order.
void PutField(std::vector<uint8_t>& v, uint32_t x, int bytes, bool little) {
  for (int i = 0; i < bytes; ++i)
    v.push_back(static_cast<uint8_t>(x >> (8 * (little ? i : bytes - 1 - i))));
}

// The start of a JPEG file: SOI, an APP0 segment, then an APP1 Exif segment
// whose first directory holds entries, then the start of a scan.
std::vector<uint8_t> JpegWithExif(const std::vector<Entry>& entries, bool little = true) {
  std::vector<uint8_t> tiff = {little ? uint8_t{'I'} : uint8_t{'M'},
                               little ? uint8_t{'I'} : uint8_t{'M'}};
  PutField(tiff, 42, 2, little);
  PutField(tiff, 8, 4, little);  // the first directory follows
  PutField(tiff, static_cast<uint32_t>(entries.size()), 2, little);
  for (const Entry& e : entries) {
    PutField(tiff, e.tag, 2, little);
    PutField(tiff, e.type, 2, little);
    PutField(tiff, e.count, 4, little);
    PutField(tiff, e.value, 2, little);
    PutField(tiff, 0, 2, little);
  }
  std::vector<uint8_t> f = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F'};
  const size_t length = 2 + 6 + tiff.size();
  f.insert(f.end(), {0xFF, 0xE1, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
  f.insert(f.end(), {'E', 'x', 'i', 'f', 0, 0});
  f.insert(f.end(), tiff.begin(), tiff.end());
  f.insert(f.end(), {0xFF, 0xDA, 0, 2});
  return f;
}

constexpr uint16_t kOrientation = 0x0112, kShort = 3, kLong = 4;

TEST(ExifOrientation, ReadsTheTagInBothByteOrders) {
  EXPECT_EQ(JpegExifOrientation(JpegWithExif({{kOrientation, kShort, 1, 6}})), 6);
  EXPECT_EQ(JpegExifOrientation(JpegWithExif({{kOrientation, kShort, 1, 8}}, false)), 8);
  EXPECT_EQ(JpegExifOrientation(JpegWithExif({{0x010F, 2, 4, 0}, {kOrientation, kShort, 1, 3}})),
            3);
  EXPECT_EQ(JpegExifOrientation(PictureBytes("rotated6.jpg")), 6);
  EXPECT_EQ(JpegExifOrientation(PictureBytes("gradient.jpg")), 1);
}

TEST(ExifOrientation, AnythingOddCountsAsUpright) {
  const std::vector<uint8_t> good = JpegWithExif({{kOrientation, kShort, 1, 6}});
  std::vector<uint8_t> badMagic = good, farDirectory = good, longSegment = good, notJpeg = good;
  badMagic[8 + 4 + 6 + 2] = 43;
  farDirectory[8 + 4 + 6 + 4] = 0xF0;
  longSegment[8 + 2] = 0x7F;
  notJpeg[1] = 0xD9;
  const std::vector<uint8_t> cases[] = {
      {},
      JpegWithExif({{kOrientation, kShort, 1, 0}}),
      JpegWithExif({{kOrientation, kShort, 1, 9}}),
      JpegWithExif({{kOrientation, kLong, 1, 6}}),
      JpegWithExif({{kOrientation, kShort, 2, 6}}),
      JpegWithExif({}),
      badMagic,
      farDirectory,
      longSegment,
      notJpeg,
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(JpegExifOrientation(cases[i]), 1) << "case " << i;
  // Cut anywhere before the tag's value is complete: upright, and no read
  // past the end (the sanitizer builds watch).
  for (size_t keep = 0; keep < good.size(); ++keep) {
    const int o = JpegExifOrientation(Cut(good, keep));
    EXPECT_TRUE(o == 1 || o == 6) << keep;
  }
}

TEST(ExifOrientation, TurnsThePixelsUpright) {
  Bitmap b(2, 1);
  b.SetPixel(0, 0, {1, 1, 1});
  b.SetPixel(1, 0, {2, 2, 2});
  const Bitmap turned = ApplyOrientation(b, 6);  // shown turned a quarter clockwise
  ASSERT_EQ(turned.GetSize(), (Size{1, 2}));
  EXPECT_EQ(turned.Pixel(0, 0), (Bgr{1, 1, 1}));
  EXPECT_EQ(turned.Pixel(0, 1), (Bgr{2, 2, 2}));
  EXPECT_EQ(ApplyOrientation(b, 1), b);
  EXPECT_EQ(OrientedSize({4, 3}, 5), (Size{3, 4}));
  EXPECT_EQ(OrientedSize({4, 3}, 4), (Size{4, 3}));
}

}  // namespace
}  // namespace orbel
