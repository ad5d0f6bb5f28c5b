// Today's formats (PNG, TIFF, WebP) decoded as the show decodes them,
// through platform::DecodePicture, from the fixtures of tests/data/formats
// (made by make_formats.py): every file shows the same 6 x 4 pattern, its
// transparent column black and masked out, its half-transparent one kept
// with its alpha, and an Exif orientation turns the picture upright.
// tests/wine/formats_test.sh checks that both Windows builds give the same
// pixels for the lossless files. Broken files fail with one line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "codecs/codec_fixtures.h"
#include "codecs/picture_kind.h"
#include "platform/file_system.h"
#include "platform/picture_decoders.h"

namespace orbel {
namespace {

std::vector<uint8_t> FormatBytes(const std::string& name) {
  const Result<std::string> b =
      platform::SystemFileSystem().ReadFile(std::string(ORBEL_TEST_DATA_DIR) + "/formats/" + name);
  EXPECT_TRUE(b) << name;
  return b ? std::vector<uint8_t>(b->begin(), b->end()) : std::vector<uint8_t>{};
}

Result<DecodedPicture> Decode(const std::string& name, std::span<const uint8_t> bytes) {
  const std::optional<PictureKind> kind = PictureKindOfFileName(name, PictureFormats::More);
  if (!kind) return Error{"no picture kind"};
  return platform::DecodePicture(*kind, bytes);
}

enum class Alpha { None, Binary, Half };

TEST(TodaysFormats, EveryFileShowsThePattern) {
  struct Case {
    const char* file;
    Alpha alpha;
    int tolerance;  // 0 for lossless files
  };
  const Case cases[] = {
      {"rgb.png", Alpha::None, 0},      {"deep.png", Alpha::None, 0},
      {"alpha.png", Alpha::Half, 0},    {"palette.png", Alpha::Binary, 0},
      {"rotated6.png", Alpha::None, 0}, {"rgb.tif", Alpha::None, 0},
      {"lzw.tiff", Alpha::None, 0},     {"binary.tif", Alpha::Binary, 0},
      {"rotated6.tif", Alpha::None, 0}, {"lossless.webp", Alpha::None, 0},
      {"alpha.webp", Alpha::Half, 0},   {"rotated6.webp", Alpha::None, 0},
      {"lossy.webp", Alpha::None, 40},  // 4:2:0 chroma over sharp steps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Result<DecodedPicture> r = Decode(c.file, FormatBytes(c.file));
    ASSERT_TRUE(r) << r.Message();
    const TGraphic& g = r->Graphic;
    ASSERT_EQ(g.Pixels.GetSize(), (Size{6, 4}));
    EXPECT_EQ(r->FullSize, (Size{6, 4}));
    ASSERT_EQ(g.HasTransparency(), c.alpha != Alpha::None);
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 6; ++x) {
        SCOPED_TRACE(::testing::Message() << "at " << x << "," << y);
        const uint8_t mask = g.HasTransparency() ? g.Mask[static_cast<size_t>(y) * 6 + x] : 255;
        const uint8_t wantMask = x == 0 && c.alpha != Alpha::None   ? 0
                                 : x == 1 && c.alpha == Alpha::Half ? 128
                                                                    : 255;
        EXPECT_EQ(mask, wantMask);
        // A fully transparent pixel is black on every build.
        const Bgr want = wantMask == 0
                             ? Bgr{0, 0, 0}
                             : Bgr{200, static_cast<uint8_t>(60 * y), static_cast<uint8_t>(40 * x)};
        const Bgr got = g.Pixels.Pixel(x, y);
        EXPECT_LE(std::abs(got.B - want.B), c.tolerance);
        EXPECT_LE(std::abs(got.G - want.G), c.tolerance);
        EXPECT_LE(std::abs(got.R - want.R), c.tolerance);
      }
  }
}

TEST(TodaysFormats, BrokenFilesFailWithOneLine) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* prefix;
  };
  const auto half = [](const char* file) {
    std::vector<uint8_t> b = FormatBytes(file);
    return testing::Cut(b, b.size() / 2);
  };
  const Case cases[] = {
      {"empty.png", {}, "PNG: "},
      {"cut.png", half("alpha.png"), "PNG: "},
      {"cut_exif.png", testing::Cut(FormatBytes("rotated6.png"), 40), "PNG: "},
      {"not.png", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, "PNG: "},
      {"empty.tif", {}, "TIFF: "},
      {"cut.tif", half("rgb.tif"), "TIFF: "},
      {"header.tif", {'I', 'I', 42, 0, 8, 0, 0, 0}, "TIFF: "},
      {"loop.tif", {'I', 'I', 42, 0, 0, 0, 0, 0}, "TIFF: "},
      {"empty.webp", {}, "WebP: "},
      {"cut.webp", half("lossless.webp"), "WebP: "},
      {"riff.webp", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'E', 'B', 'P'}, "WebP: "},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(testing::FailsWithOneLine(Decode(c.name, c.bytes), c.prefix)) << c.name;
}

}  // namespace
}  // namespace orbel
