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
      {"not a JPEG", jpeg, rgb24},
      {"a metafile", decoder(PictureKind::Wmf), FileBytes("plain.wmf")},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(orbel::testing::FailsWithOneLine(c.decode(c.bytes))) << c.name;
}

}  // namespace
}  // namespace orbel::platform
