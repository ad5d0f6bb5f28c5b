// The Linux decoders on real files made with ImageMagick and on an icon
// built byte by byte; and a table of broken inputs that must fail cleanly.
// (Our bitmap reader's own tests are in tests/codecs/bmp_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "codecs/bmp_decoder.h"
#include "codecs/codec_fixtures.h"
#include "platform/posix/picture_readers.h"
#include "raster/raster_fixtures.h"
#include "raster/resample.h"

namespace orbel::platform {
namespace {

using orbel::testing::Cut;
using orbel::testing::LargestDifference;
using orbel::testing::MaskedIcon;
using orbel::testing::With;
using Bytes = std::vector<uint8_t>;

Bytes FileBytes(const std::string& name) { return orbel::testing::PictureBytes(name); }

Result<DecodedPicture> DecodeFile(const std::string& name) {
  const std::string ext = name.substr(name.rfind('.'));
  if (ext == ".jpg") return DecodeJpegBytes(FileBytes(name));
  if (ext == ".gif") return DecodeGifBytes(FileBytes(name));
  if (ext == ".ico") return DecodeIcoBytes(FileBytes(name));
  if (ext == ".png") return DecodePngBytes(FileBytes(name));
  return DecodeBmpBytes(FileBytes(name));
}

TEST(Decoders, RealFilesMatchTheirReference) {
  struct Case {
    const char* file;
    const char* reference;
    int tolerance;
  };
  const Case cases[] = {
      {"rgb24.bmp", "reference.png", 0},      {"pal4.bmp", "reference.png", 0},
      {"pal8.bmp", "gradient.png", 0},        {"rle8.bmp", "reference.png", 0},
      {"mono1.bmp", "mono1.png", 0},          {"argb32.bmp", "reference.png", 0},
      {"rgb555.bmp", "reference.png", 8},     {"rgb565.bmp", "reference.png", 8},
      {"interlaced.gif", "reference.png", 0}, {"gradient.jpg", "gradient.png", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Result<DecodedPicture> got = DecodeFile(c.file);
    const Result<DecodedPicture> want = DecodeFile(c.reference);
    ASSERT_TRUE(got) << got.Message();
    ASSERT_TRUE(want) << want.Message();
    const Bitmap& g = got->Graphic.Pixels;
    ASSERT_EQ(g.GetSize(), want->Graphic.Pixels.GetSize());
    EXPECT_EQ(got->FullSize, g.GetSize());
    EXPECT_FALSE(got->Graphic.HasTransparency());
    EXPECT_LE(LargestDifference(g, want->Graphic.Pixels), c.tolerance);
  }
}

TEST(Decoders, GifTransparencyFrameOffsetAndFirstFrame) {
  const Result<DecodedPicture> t = DecodeFile("transparent.gif");
  ASSERT_TRUE(t) << t.Message();
  EXPECT_TRUE(t->Graphic.Transparent(6, 0));   // white was made transparent
  EXPECT_FALSE(t->Graphic.Transparent(0, 0));  // red stays
  EXPECT_EQ(t->Graphic.Pixels.Pixel(0, 0), (Bgr{0, 0, 255}));

  // A 4 x 3 frame at (3, 2) of a 10 x 8 screen: the rest is transparent.
  const Result<DecodedPicture> o = DecodeFile("offset_frame.gif");
  ASSERT_TRUE(o) << o.Message();
  ASSERT_EQ(o->Graphic.Pixels.GetSize(), (Size{10, 8}));
  EXPECT_TRUE(o->Graphic.Transparent(2, 2));
  EXPECT_FALSE(o->Graphic.Transparent(3, 2));
  EXPECT_EQ(o->Graphic.Pixels.Pixel(6, 4), (Bgr{0, 255, 0}));
  EXPECT_TRUE(o->Graphic.Transparent(7, 4));

  const Result<DecodedPicture> a = DecodeFile("animated.gif");
  ASSERT_TRUE(a) << a.Message();
  EXPECT_EQ(a->Graphic.Pixels.Pixel(2, 2), (Bgr{255, 0, 0}));  // the blue first frame
}

// Frames far outside their logical screen (made by
// tests/data/pictures/make_offset_gifs.py): the picture is the screen, the
// frame clipped away, so a file of a few dozen bytes never costs more than
// the screen it declares; a screen over the bitmap limit is refused.
TEST(Decoders, GifFramesOutsideTheScreenLoadSmallOrFail) {
  const struct {
    const char* file;
    Size picture;  // {0, 0}: refused
  } cases[] = {
      {"far_right.gif", {97, 4104}},
      {"far_below.gif", {100, 80}},
      {"huge_screen.gif", {0, 0}},
  };
  for (const auto& c : cases) {
    const Result<DecodedPicture> r = DecodeFile(c.file);
    if (c.picture == Size{0, 0}) {
      EXPECT_FALSE(r) << c.file;
      continue;
    }
    ASSERT_TRUE(r) << c.file << ": " << r.Message();
    EXPECT_EQ(r->Graphic.Pixels.GetSize(), c.picture) << c.file;
    EXPECT_EQ(r->FullSize, c.picture) << c.file;
    // Nothing of the frame shows: every pixel is transparent.
    ASSERT_EQ(r->Graphic.Mask.size(), static_cast<size_t>(c.picture.Width) * c.picture.Height);
    EXPECT_TRUE(std::all_of(r->Graphic.Mask.begin(), r->Graphic.Mask.end(), [](uint8_t m) {
      return m == 0;
    })) << c.file;
  }
}

TEST(Decoders, IconsShowTheLargestEntryWithItsTransparency) {
  const Result<DecodedPicture> two = DecodeFile("two_sizes.ico");
  ASSERT_TRUE(two) << two.Message();
  const TGraphic& g = two->Graphic;
  ASSERT_EQ(g.Pixels.GetSize(), (Size{32, 32}));
  EXPECT_TRUE(g.Transparent(0, 0));
  EXPECT_FALSE(g.Transparent(16, 16));
  EXPECT_EQ(g.Pixels.Pixel(16, 16), (Bgr{0, 0, 255}));

  const Result<DecodedPicture> png = DecodeFile("png_entry.ico");
  ASSERT_TRUE(png) << png.Message();
  ASSERT_EQ(png->Graphic.Pixels.GetSize(), (Size{256, 256}));
  EXPECT_TRUE(png->Graphic.Transparent(0, 0));
  EXPECT_EQ(png->Graphic.Pixels.Pixel(128, 128), (Bgr{255, 0, 0}));
}

TEST(Decoders, ExifOrientationTurnsTheStoredPixels) {
  const Result<DecodedPicture> r = DecodeFile("rotated6.jpg");
  ASSERT_TRUE(r) << r.Message();
  EXPECT_EQ(r->FullSize, (Size{20, 40}));
  EXPECT_EQ(r->Graphic.Pixels.GetSize(), (Size{20, 40}));
}

TEST(Decoders, JpegDecodesAtAReducedScaleOnlyWhenAllowed) {
  const auto half = [](Size full) { return Size{full.Width / 2, full.Height / 2}; };
  const Result<DecodedPicture> r = DecodeJpegBytes(FileBytes("photo400.jpg"), half);
  ASSERT_TRUE(r) << r.Message();
  EXPECT_EQ(r->FullSize, (Size{400, 300}));
  EXPECT_EQ(r->Graphic.Pixels.GetSize(), (Size{200, 150}));
  // Just above a half: the next scale with vector code is the full size.
  const auto more = [](Size full) { return Size{full.Width / 2 + 1, full.Height / 2}; };
  const Result<DecodedPicture> m = DecodeJpegBytes(FileBytes("photo400.jpg"), more);
  ASSERT_TRUE(m) << m.Message();
  EXPECT_EQ(m->Graphic.Pixels.GetSize(), (Size{400, 300}));
}

// Fitting while decoding gives the pixels of decoding at the same scale and
// then resampling to the size asked: every DCT scale, odd sizes, a single
// row or column, progressive and CMYK files. A turned picture and an
// enlarged one are decoded as without fitting and left to the caller.
TEST(Decoders, JpegFittedAsItIsReadEqualsFittedAfterwards) {
  const struct {
    const char* file;
    Size need;
    bool shrunkWhileReading;
  } cases[] = {
      {"photo400.jpg", {133, 100}, true},  // from the half scale
      {"photo400.jpg", {49, 37}, true},    // from an eighth: 50 x 38
      {"photo400.jpg", {100, 75}, true},   // exactly a quarter: 100 x 75
      {"photo400.jpg", {399, 300}, true},  // from the whole, one axis
      {"photo400.jpg", {1, 1}, true},
      {"photo400.jpg", {1, 300}, true},
      {"photo400.jpg", {400, 1}, true},
      {"noise_progressive.jpg", {101, 75}, true},  // odd sizes, progressive
      {"noise_progressive.jpg", {202, 151}, true},
      {"cmyk.jpg", {31, 22}, true},
      {"cmyk.jpg", {7, 45}, true},
      {"rotated6.jpg", {10, 20}, false},    // turned: decoded whole
      {"photo400.jpg", {500, 375}, false},  // enlarged: decoded whole
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.file << " to " << c.need);
    const Bytes bytes = FileBytes(c.file);
    const MinimumSizeFn need = [&c](Size) { return c.need; };
    const Result<DecodedPicture> whole = DecodeJpegBytes(bytes, need);
    ASSERT_TRUE(whole) << whole.Message();
    const Result<DecodedPicture> fitted = DecodeJpegBytes(bytes, need, DecodeFit::Fit);
    ASSERT_TRUE(fitted) << fitted.Message();
    EXPECT_EQ(fitted->FullSize, whole->FullSize);
    if (!c.shrunkWhileReading) {
      EXPECT_EQ(fitted->Graphic.Pixels, whole->Graphic.Pixels);
      continue;
    }
    const auto want = Resample(whole->Graphic.Pixels, c.need.Width, c.need.Height);
    ASSERT_TRUE(want);
    EXPECT_EQ(fitted->Graphic.Pixels, *want);
  }
}

// An icon file of one 4-bit 2 x 2 bitmap whose AND mask hides the top-right
// pixel (codec_fixtures.h).
TEST(Decoders, IconAndMaskBecomesTransparency) {
  const Result<DecodedPicture> r = DecodeIcoBytes(MaskedIcon());
  ASSERT_TRUE(r) << r.Message();
  const TGraphic& g = r->Graphic;
  ASSERT_EQ(g.Pixels.GetSize(), (Size{2, 2}));
  EXPECT_EQ(g.Pixels.Pixel(0, 0), orbel::testing::kRed);
  EXPECT_FALSE(g.Transparent(0, 0));
  EXPECT_TRUE(g.Transparent(1, 0));
  EXPECT_EQ(g.Pixels.Pixel(1, 1), orbel::testing::kGreen);
  EXPECT_FALSE(g.Transparent(1, 1));
}

// ---- inputs that must fail cleanly ------------------------------------------

// Every decoder, each through DecodePicture as the loader calls it too. The
// bitmap reader's own table is in tests/codecs/bmp_test.cpp.
TEST(Decoders, BrokenInputsFailCleanly) {
  const auto decoder = [](PictureKind kind) {
    return [kind](const Bytes& v) { return DecodePicture(kind, v); };
  };
  const auto bmp = decoder(PictureKind::Bmp), ico = decoder(PictureKind::Icon),
             gif = decoder(PictureKind::Gif), jpeg = decoder(PictureKind::Jpeg);
  // A JPEG shrunk as it is read, from an eighth of its size.
  const auto jpegFitted = [](const Bytes& v) {
    return DecodePicture(
        PictureKind::Jpeg, v,
        [](Size full) {
          return Size{full.Width / 9 + 1, full.Height / 9 + 1};
        },
        DecodeFit::Fit);
  };
  const Bytes rgb24 = FileBytes("rgb24.bmp");
  const Bytes interlaced = FileBytes("interlaced.gif");
  const Bytes hugeGif = With(interlaced, 6, 0xFFFFFFFF, 4);  // a 65535 x 65535 screen
  const struct {
    const char* name;
    std::function<Result<DecodedPicture>(const Bytes&)> decode;
    Bytes bytes;
  } cases[] = {
      {"empty bitmap", bmp, {}},
      {"bitmap rows cut", bmp, Cut(rgb24, rgb24.size() - 10)},
      {"icon entry past the end", ico, With(MaskedIcon(), 21, 0x10)},
      {"icon with no entries", ico, {0, 0, 1, 0, 0, 0}},
      {"icon mask cut", ico, Cut(MaskedIcon(), MaskedIcon().size() - 2)},
      {"icon PNG entry cut", ico, Cut(FileBytes("png_entry.ico"), 2000)},
      {"GIF cut in the image", gif, Cut(interlaced, 90)},
      {"GIF header only", gif, Cut(interlaced, 13)},
      {"GIF of absurd size", gif, hugeGif},
      {"JPEG cut in half", jpeg, Cut(FileBytes("gradient.jpg"), 300)},
      {"JPEG header only", jpeg, Cut(FileBytes("gradient.jpg"), 2)},
      {"JPEG cut in half, fitted", jpegFitted, Cut(FileBytes("photo400.jpg"), 2000)},
      {"progressive JPEG cut, fitted", jpegFitted, Cut(FileBytes("noise_progressive.jpg"), 3000)},
      {"CMYK JPEG cut, fitted", jpegFitted, Cut(FileBytes("cmyk.jpg"), 2500)},
      {"not a JPEG", jpeg, rgb24},
      {"a metafile", decoder(PictureKind::Wmf), FileBytes("plain.wmf")},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(orbel::testing::FailsWithOneLine(c.decode(c.bytes))) << c.name;
}

}  // namespace
}  // namespace orbel::platform
