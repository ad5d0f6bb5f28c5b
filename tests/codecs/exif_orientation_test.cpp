// The Exif orientation of JPEG files: both byte orders of the TIFF block,
// the tag's checks, and files cut or damaged anywhere, which count as
// stored upright; the same block in PNG and WebP chunks and TIFF files.
#include "codecs/exif_orientation.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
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

// A TIFF block whose first directory holds entries.
std::vector<uint8_t> TiffBlock(const std::vector<Entry>& entries, bool little = true) {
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
  return tiff;
}

// The start of a JPEG file: SOI, an APP0 segment, then an APP1 Exif segment
// whose first directory holds entries, then the start of a scan.
std::vector<uint8_t> JpegWithExif(const std::vector<Entry>& entries, bool little = true) {
  const std::vector<uint8_t> tiff = TiffBlock(entries, little);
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

// A PNG chunk (big-endian length, type, data, a CRC nobody checks here).
void PngChunk(std::vector<uint8_t>& f, const char* type, const std::vector<uint8_t>& data,
              uint32_t length) {
  PutField(f, length, 4, false);
  f.insert(f.end(), type, type + 4);
  f.insert(f.end(), data.begin(), data.end());
  PutField(f, 0, 4, false);
}

// A RIFF chunk, padded to an even length.
void WebpChunk(std::vector<uint8_t>& f, const char* type, const std::vector<uint8_t>& data,
               uint32_t length) {
  f.insert(f.end(), type, type + 4);
  PutField(f, length, 4, true);
  f.insert(f.end(), data.begin(), data.end());
  if (data.size() & 1) f.push_back(0);
}

TEST(ExifOrientation, PngWebpAndTiffFilesCarryItInTheirOwnPlaces) {
  const std::vector<uint8_t> block = TiffBlock({{kOrientation, kShort, 1, 6}});
  std::vector<uint8_t> prefixed = {'E', 'x', 'i', 'f', 0, 0};
  prefixed.insert(prefixed.end(), block.begin(), block.end());
  const auto len = [](const std::vector<uint8_t>& v) { return static_cast<uint32_t>(v.size()); };
  const auto png = [&](std::initializer_list<std::pair<const char*, std::vector<uint8_t>>> chunks,
                       uint32_t exifLength = 0) {
    std::vector<uint8_t> f = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const auto& [type, data] : chunks)
      PngChunk(f, type, data,
               std::string_view(type) == "eXIf" && exifLength ? exifLength : len(data));
    return f;
  };
  const auto webp = [&](std::initializer_list<std::pair<const char*, std::vector<uint8_t>>> chunks,
                        uint32_t exifLength = 0) {
    std::vector<uint8_t> f = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
    for (const auto& [type, data] : chunks)
      WebpChunk(f, type, data,
                std::string_view(type) == "EXIF" && exifLength ? exifLength : len(data));
    return f;
  };
  const std::vector<uint8_t> three(3, 0);
  struct Case {
    const char* what;
    int (*read)(std::span<const uint8_t>);
    std::vector<uint8_t> file;
    int orientation;
  };
  const Case cases[] = {
      {"PNG eXIf", PngExifOrientation, png({{"IHDR", three}, {"eXIf", block}}), 6},
      {"PNG eXIf after Exif\\0\\0", PngExifOrientation, png({{"eXIf", prefixed}}), 6},
      {"PNG eXIf past IEND", PngExifOrientation, png({{"IEND", {}}, {"eXIf", block}}), 1},
      {"PNG eXIf longer than the file", PngExifOrientation, png({{"eXIf", block}}, 0xFFFFFFF0), 1},
      {"PNG cut before its signature ends", PngExifOrientation, Cut(png({{"eXIf", block}}), 7), 1},
      {"WebP EXIF after an odd chunk", WebpExifOrientation,
       webp({{"VP8X", three}, {"EXIF", block}}), 6},
      {"WebP EXIF after Exif\\0\\0", WebpExifOrientation, webp({{"EXIF", prefixed}}), 6},
      {"WebP EXIF longer than the file", WebpExifOrientation, webp({{"EXIF", block}}, 0xFFFFFFFF),
       1},
      {"WebP of a JPEG", WebpExifOrientation, JpegWithExif({{kOrientation, kShort, 1, 6}}), 1},
      {"TIFF file", TiffFileOrientation, block, 6},
      {"TIFF file, Motorola order", TiffFileOrientation,
       TiffBlock({{kOrientation, kShort, 1, 8}}, false), 8},
      {"TIFF file cut short", TiffFileOrientation, Cut(block, 12), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.read(c.file), c.orientation) << c.what;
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

  // A graphic's mask turns with its pixels.
  TGraphic g;
  g.Pixels = b;
  g.Mask = {0, 255};
  const TGraphic tg = ApplyOrientation(std::move(g), 8);  // a quarter anticlockwise
  ASSERT_EQ(tg.Pixels.GetSize(), (Size{1, 2}));
  EXPECT_EQ(tg.Pixels.Pixel(0, 0), (Bgr{2, 2, 2}));
  EXPECT_EQ(tg.Mask, (std::vector<uint8_t>{255, 0}));
}

}  // namespace
}  // namespace orbel
