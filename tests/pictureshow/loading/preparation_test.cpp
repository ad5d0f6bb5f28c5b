// The preparation pipeline on bitmaps: fitting sizes (with their extended-
// precision rounding), cropping, placement, caption positions, padding and
// ContentRect, and LoadFromFile's quiet failures.
#include <gtest/gtest.h>

#include "base/random.h"
#include "codecs/bmp_io.h"
#include "pictureshow/loading/test_host.h"
#include "pictureshow/orbelscreen.h"
#include "platform/text_renderer.h"
#include "support/memory_file_system.h"

namespace orbel {
namespace {

using testing::Numbered;
using testing::NumberedPixel;
using testing::PictureFile;
using testing::TestHost;

constexpr TColor kColor = 0x00336699;
const Bgr kColorPixel = Bgr::FromColor(kColor);

std::string BmpBytes(const Bitmap& b) {
  const std::vector<uint8_t> bytes = EncodeBmp24(b);
  return std::string(bytes.begin(), bytes.end());
}

TEST(FitSize, ExtendedPrecisionRoundingAsListed) {
  struct Case {
    int32_t pw, ph, cw, ch;
    Size expected;
  };
  const Case cases[] = {
      // 2048 / (1536 / 1080 rounded to a double) lands just below 1440.
      {.pw = 2048, .ph = 1536, .cw = 1920, .ch = 1080, .expected = {1439, 1080}},
      {.pw = 2048,
       .ph = 1536,
       .cw = 1024,
       .ch = 768,
       .expected = {1024, 768}},  // the ratio 2 is exact
      {.pw = 800,
       .ph = 600,
       .cw = 1920,
       .ch = 1080,
       .expected = {1439, 1080}},  // enlarging (SizeMode 2)
      {.pw = 800, .ph = 600, .cw = 1024, .ch = 768, .expected = {1024, 768}},
      {.pw = 3000,
       .ph = 1000,
       .cw = 1920,
       .ch = 1080,
       .expected = {1920, 640}},  // the width limits
      {.pw = 3072,
       .ph = 360,
       .cw = 1920,
       .ch = 1080,
       .expected = {1920, 224}},  // the width limits, 225 exactly
      {.pw = 1000,
       .ph = 1000,
       .cw = 500,
       .ch = 500,
       .expected = {500, 500}},  // a tie: the height limits
      {.pw = 100000,
       .ph = 1,
       .cw = 1920,
       .ch = 1080,
       .expected = {1920, 1}},  // a sliver keeps one line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pw << "x" << c.ph << " on " << c.cw << "x" << c.ch);
    const auto s = ScaledFitSize(c.pw, c.ph, c.cw, c.ch);
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, c.expected);
  }
  EXPECT_FALSE(ScaledFitSize(100, 100, 0, 768));
}

TEST(FitSize, WhichModesScale) {
  EXPECT_TRUE(FitScales(kSizeOptimize, 2048, 1536, 1920, 1080));
  EXPECT_FALSE(FitScales(kSizeOptimize, 1024, 768, 1920, 1080));
  EXPECT_FALSE(FitScales(kSizeOptimize, 1920, 1080, 1920, 1080));  // exactly the control
  EXPECT_TRUE(FitScales(kSizeOptimize, 1921, 10, 1920, 1080));
  EXPECT_TRUE(FitScales(kSizeStretch, 800, 600, 1920, 1080));
  EXPECT_FALSE(FitScales(kSizeOriginal, 4000, 3000, 1920, 1080));
  EXPECT_FALSE(FitScales(7, 4000, 3000, 1920, 1080));
}

TEST(FitPicture, ScalesWithColorOnlyWhereTheModeSays) {
  TestHost host(192, 108, kColor);
  host.picture.SetBitmap(Numbered(204, 153));
  ASSERT_TRUE(host.prep.FitPicture());
  EXPECT_EQ(host.picture.Graphic()->Pixels.GetSize(), *ScaledFitSize(204, 153, 192, 108));

  for (uint8_t mode : {uint8_t{kSizeOptimize}, uint8_t{kSizeOriginal}, uint8_t{9}}) {
    TestHost same(40, 30);
    same.prep.Options.SizeMode = mode;
    same.picture.SetBitmap(Numbered(40, 30));
    const int before = same.changes;
    ASSERT_TRUE(same.prep.FitPicture());
    EXPECT_EQ(same.changes, before) << "mode " << int(mode) << " must leave a fitting picture";
  }
}

TEST(FitPicture, OriginalSizeCropsAroundTheCentre) {
  // 2000 x 500 on 1024 x 768: the middle 1024 columns from x 488, centred
  // vertically at y 134, the control's colour above and below.
  TestHost host(1024, 768, kColor);
  host.prep.Options.SizeMode = kSizeOriginal;
  host.picture.SetBitmap(Numbered(2000, 500));
  ASSERT_TRUE(host.prep.FitPicture());
  const Bitmap& b = host.picture.Graphic()->Pixels;
  ASSERT_EQ(b.GetSize(), (Size{1024, 768}));
  EXPECT_EQ(b.Pixel(0, 133), kColorPixel);
  EXPECT_EQ(b.Pixel(0, 134), NumberedPixel(488, 0));
  EXPECT_EQ(b.Pixel(1023, 633), NumberedPixel(488 + 1023, 499));
  EXPECT_EQ(b.Pixel(1023, 634), kColorPixel);
}

TEST(PlacePicture, CentresOnTheBackgroundOrPlacesAtRandom) {
  {
    TestHost host(10, 8, kColor);
    host.picture.SetBitmap(Numbered(4, 3));
    ASSERT_TRUE(host.prep.PlacePicture());  // colour background, centred: nothing to do
    EXPECT_EQ(host.picture.Width(), 4);
  }
  {
    // A tiled background from the bitmap's corner, the picture centred.
    TestHost host(10, 8, kColor);
    host.prep.Options.BackgroundKind = kBackgroundTiled;
    host.prep.Options.BackgroundPicture = std::make_unique<TPicture>();
    host.prep.Options.BackgroundPicture->SetBitmap(Numbered(3, 3));
    host.picture.SetBitmap(Numbered(4, 2));
    ASSERT_TRUE(host.prep.PlacePicture());
    const Bitmap& b = host.picture.Graphic()->Pixels;
    ASSERT_EQ(b.GetSize(), (Size{10, 8}));
    EXPECT_EQ(b.Pixel(9, 7), NumberedPixel(0, 1));
    EXPECT_EQ(b.Pixel(3, 3), NumberedPixel(0, 0));  // the picture at (3, 3)
    EXPECT_EQ(b.Pixel(6, 4), NumberedPixel(3, 1));
    EXPECT_EQ(b.Pixel(2, 3), NumberedPixel(2, 0));  // background left of it
  }
  {
    // A stretched background covers the whole control; a 1 x 1 image
    // stretches to its colour everywhere.
    TestHost host(10, 8, kColor);
    host.prep.Options.BackgroundKind = 7;  // any kind above 1 stretches
    host.prep.Options.BackgroundPicture = std::make_unique<TPicture>();
    Bitmap one(1, 1);
    one.Fill({10, 20, 30});
    host.prep.Options.BackgroundPicture->SetBitmap(one);
    host.picture.SetBitmap(Numbered(4, 2));
    ASSERT_TRUE(host.prep.PlacePicture());
    const Bitmap& b = host.picture.Graphic()->Pixels;
    ASSERT_EQ(b.GetSize(), (Size{10, 8}));
    EXPECT_EQ(b.Pixel(0, 0), (Bgr{10, 20, 30}));
    EXPECT_EQ(b.Pixel(9, 7), (Bgr{10, 20, 30}));
    EXPECT_EQ(b.Pixel(3, 3), NumberedPixel(0, 0));
  }
  {
    // Random placement draws x, then y, from the shared generator.
    ProcessRandom::Seed(1234);
    const int32_t x = Random(10 - 4), y = Random(8 - 3);
    ProcessRandom::Seed(1234);
    TestHost host(10, 8, kColor);
    host.prep.Options.RandomPosition = true;
    host.picture.SetBitmap(Numbered(4, 3));
    ASSERT_TRUE(host.prep.PlacePicture());
    const Bitmap& b = host.picture.Graphic()->Pixels;
    EXPECT_EQ(b.Pixel(x, y), NumberedPixel(0, 0));
    EXPECT_EQ(b.Pixel(x + 3, y + 2), NumberedPixel(3, 2));
  }
}

TEST(CaptionOrigin, PositionsAndClamps) {
  const Size control{800, 600};
  const Size text{100, 20};
  struct Case {
    uint8_t position;
    Point xy;
    int32_t contentHeight;
    Point expected;
  };
  const Case cases[] = {
      {kCaptionBelowPicture, {}, 300, {350, 150 + 300 + 10}},
      {kCaptionAbovePicture, {}, 300, {350, 150 - 30}},
      {kCaptionControlBottom, {}, 300, {350, 570}},
      {kCaptionControlTop, {}, 300, {350, 10}},
      {17, {}, 300, {350, 570}},  // unknown positions act as the bottom of the control
      // A picture as tall as the control: above clamps to 10, below to CH - TH - 10.
      {kCaptionAbovePicture, {}, 600, {350, 10}},
      {kCaptionBelowPicture, {}, 600, {350, 570}},
      {kCaptionAtXY, {40, 50}, 0, {40, 50}},
      {kCaptionAtXY, {-20, -5}, 0, {0, 0}},
      {kCaptionAtXY, {801, 601}, 0, {700, 580}},
      {kCaptionAtXY, {800, 600}, 0, {800, 600}},  // only beyond the edge is pulled back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "position " << int(c.position) << " xy " << c.xy);
    EXPECT_EQ(CaptionOrigin(c.position, c.xy, text, control, c.contentHeight), c.expected);
  }
  // Text wider than the control starts at the left edge.
  EXPECT_EQ(CaptionOrigin(kCaptionControlTop, {}, {900, 20}, control, 0), (Point{0, 10}));
}

TEST(CaptionPicture, DrawsTheTextIntoAControlSizedPicture) {
  TestHost host(200, 100, 0x00FFFFFF);
  host.prep.Options.CaptionText = "Hello";
  host.prep.Options.CaptionPosition = kCaptionControlBottom;
  host.prep.Options.CaptionFont.Size = 12;
  host.prep.Options.CaptionFont.Color = 0x000000FF;  // red
  Bitmap white(50, 40);
  white.Fill({255, 255, 255});
  host.picture.SetBitmap(white);
  host.prep.ContentRect = {0, 0, 50, 40};
  ASSERT_TRUE(host.prep.CaptionPicture());
  const Bitmap& b = host.picture.Graphic()->Pixels;
  ASSERT_EQ(b.GetSize(), (Size{200, 100}));
  const Size t =
      platform::MeasureText(host.prep.Options.CaptionFont, host.prep.Options.CaptionText);
  ASSERT_GT(t.Width, 0);
  const Point at = CaptionOrigin(kCaptionControlBottom, {}, t, {200, 100}, 40);
  int inside = 0, outside = 0;
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 200; ++x) {
      const Bgr p = b.Pixel(x, y);
      if (p == Bgr{255, 255, 255}) continue;
      EXPECT_GE(p.R, p.B) << "only shades of the caption's red at " << x << "," << y;
      const bool in = x >= at.X - 1 && x <= at.X + t.Width + 1 && y >= at.Y && y < at.Y + t.Height;
      (in ? inside : outside)++;
    }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
}

TEST(PadPicture, CoversThePreviousPictureWithAThreePixelMargin) {
  TestHost host(1024, 768, kColor);
  Bitmap first(600, 500);
  host.picture.SetBitmap(first);
  host.prep.RememberPicture();  // as LoadFromFile does before padding
  ASSERT_TRUE(host.prep.PadPicture());
  EXPECT_EQ(host.picture.Width(), 600) << "the first load pads nothing";

  host.picture.SetBitmap(Numbered(400, 300));
  host.prep.RememberPicture();
  host.prep.ContentRect = {0, 0, 400, 300};
  ASSERT_TRUE(host.prep.PadPicture());
  const Bitmap& b = host.picture.Graphic()->Pixels;
  ASSERT_EQ(b.GetSize(), (Size{603, 503}));
  EXPECT_EQ(host.prep.ContentRect, (Rect{102, 102, 502, 402}));
  EXPECT_EQ(b.Pixel(102, 102), NumberedPixel(0, 0));
  EXPECT_EQ(b.Pixel(501, 401), NumberedPixel(399, 299));
  EXPECT_EQ(b.Pixel(101, 102), kColorPixel);
  EXPECT_EQ(b.Pixel(502, 401), kColorPixel);
  // The previous picture is now this one as it was before padding.
  ASSERT_TRUE(host.prep.PreviousSize);
  EXPECT_EQ(host.prep.PreviousSize->Width, 400);
}

TEST(PadPicture, PreviewPadsToTheControlAndOtherBackgroundsNever) {
  struct Case {
    bool preview;
    uint8_t background;
    Size picture;
    Size expected;
    Point contentAt;
  };
  const Case cases[] = {
      {.preview = true,
       .background = kBackgroundColor,
       .picture = {40, 30},
       .expected = {103, 83},
       .contentAt = {32, 27}},
      {.preview = true,
       .background = kBackgroundColor,
       .picture = {100, 80},
       .expected = {103, 83},
       .contentAt = {2, 2}},  // margins 2 and 1
      {.preview = true,
       .background = kBackgroundColor,
       .picture = {101, 81},
       .expected = {104, 84},
       .contentAt = {2, 2}},  // margins 2 and 1
      {.preview = true,
       .background = kBackgroundTiled,
       .picture = {40, 30},
       .expected = {40, 30},
       .contentAt = {0, 0}},
  };
  for (const Case& c : cases) {
    TestHost host(100, 80, kColor);
    host.prep.Options.PreviewMode = c.preview;
    host.prep.Options.BackgroundKind = c.background;
    host.picture.SetBitmap(Numbered(c.picture.Width, c.picture.Height));
    host.prep.ContentRect = Rect::FromSize(c.picture);  // as LoadFromFile sets it
    ASSERT_TRUE(host.prep.PadPicture());
    EXPECT_EQ(host.picture.Graphic()->Pixels.GetSize(), c.expected);
    if (c.background == kBackgroundColor) {
      EXPECT_EQ(host.prep.ContentRect,
                Rect::FromXYWH(c.contentAt.X, c.contentAt.Y, c.picture.Width, c.picture.Height));
    }
  }
}

TEST(LoadFromFile, PadsToCoverThePreviousPictureAcrossLoads) {
  // 600 x 500, then 400 x 300, on a control larger than both: the second
  // becomes 603 x 503 with the picture at (102, 102). A background image
  // makes every picture control-sized, so nothing is padded and the
  // previous picture stays the first one remembered.
  testing::MemoryFileSystem files;
  const std::string bigFile = "C:\\Pictures\\big.bmp";
  const std::string smallFile = "C:\\Pictures\\small.bmp";
  files.AddFile(bigFile, BmpBytes(Numbered(600, 500)));
  files.AddFile(smallFile, BmpBytes(Numbered(400, 300)));

  TestHost host(1024, 768, kColor, files);
  ASSERT_TRUE(host.prep.LoadFromFile(bigFile));
  EXPECT_EQ(host.picture.Graphic()->Pixels.GetSize(), (Size{600, 500}));
  EXPECT_EQ(host.prep.ContentRect, (Rect{0, 0, 600, 500}));
  ASSERT_TRUE(host.prep.LoadFromFile(smallFile));
  const Bitmap& b = host.picture.Graphic()->Pixels;
  ASSERT_EQ(b.GetSize(), (Size{603, 503}));
  EXPECT_EQ(host.prep.ContentRect, (Rect{102, 102, 502, 402}));
  EXPECT_EQ(b.Pixel(102, 102), NumberedPixel(0, 0));
  EXPECT_EQ(b.Pixel(101, 101), kColorPixel);
  EXPECT_EQ(b.Pixel(502, 402), kColorPixel);
  ASSERT_TRUE(host.prep.PreviousSize);
  EXPECT_EQ(host.prep.PreviousSize->Width, 400);

  TestHost tiled(1024, 768, kColor, files);
  tiled.prep.Options.BackgroundKind = kBackgroundTiled;
  tiled.prep.Options.BackgroundPicture = std::make_unique<TPicture>();
  tiled.prep.Options.BackgroundPicture->SetBitmap(Numbered(5, 5));
  ASSERT_TRUE(tiled.prep.LoadFromFile(bigFile));
  ASSERT_TRUE(tiled.prep.LoadFromFile(smallFile));
  EXPECT_EQ(tiled.picture.Graphic()->Pixels.GetSize(), (Size{1024, 768}));
  // The picture's own pixels lie in the middle of the control-size picture.
  EXPECT_EQ(tiled.prep.ContentRect, Rect::FromXYWH(312, 234, 400, 300));
  EXPECT_EQ(tiled.prep.PreviousSize->Width, 1024);
}

TEST(LoadFromFile, FailuresKeepThePreviousPicture) {
  // Metafiles need the Windows graphics interface: refused here like an
  // unknown type.
  const char* names[] = {"missing.jpg",   "reference_as.png", "no_extension",
                         "placeable.wmf", "plain.wmf",        "picture.emf"};
  for (const char* name : names) {
    TestHost host(64, 48, kColor);
    host.picture.SetBitmap(Numbered(5, 5));
    const TGraphic* before = host.picture.Graphic();
    const Result<void> r = host.prep.LoadFromFile(PictureFile(name));
    ASSERT_FALSE(r) << name;
    EXPECT_NE(r.Message().find(name), std::string::npos)
        << "the reason names the file: " << r.Message();
    EXPECT_EQ(host.picture.Graphic(), before) << name;
    EXPECT_FALSE(host.prep.PreviousSize) << name;
  }
}

TEST(LoadFromFile, FlattensGifAndIconOntoTheColourButNotBitmaps) {
  TestHost host(64, 48, kColor);
  host.prep.Options.PreparePicture = false;
  ASSERT_TRUE(host.prep.LoadFromFile(PictureFile("transparent.gif")));
  const TGraphic* g = host.picture.Graphic();
  EXPECT_FALSE(g->HasTransparency());
  EXPECT_EQ(g->Pixels.Pixel(6, 0), kColorPixel);  // white was the transparent colour
  EXPECT_EQ(g->Pixels.Pixel(0, 0), (Bgr{0, 0, 255}));

  ASSERT_TRUE(host.prep.LoadFromFile(PictureFile("two_sizes.ico")));
  EXPECT_EQ(host.picture.Graphic()->Pixels.Pixel(0, 0), kColorPixel);
  EXPECT_EQ(host.picture.Graphic()->Pixels.Pixel(16, 16), (Bgr{0, 0, 255}));

  ASSERT_TRUE(host.prep.LoadFromFile(PictureFile("rgb24.bmp")));
  EXPECT_EQ(host.picture.Graphic()->Pixels.Pixel(6, 0), (Bgr{255, 255, 255}));
}

TEST(LoadFromFile, TodaysFormatsOnlyWithTheirKeyAndFlattenedOntoTheColour) {
  const std::string dir = std::string(ORBEL_TEST_DATA_DIR) + "/formats/";
  for (const char* name : {"alpha.png", "binary.tif", "alpha.webp"}) {
    SCOPED_TRACE(name);
    TestHost host(64, 48, kColor);
    host.prep.Options.PreparePicture = false;
    // Without the key these are files of no picture kind: refused unread,
    // the previous picture stays.
    host.picture.SetBitmap(Numbered(5, 5));
    const TGraphic* before = host.picture.Graphic();
    const Result<void> refused = host.prep.LoadFromFile(dir + name);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Message().find("unknown picture file type"), std::string::npos);
    EXPECT_EQ(host.picture.Graphic(), before);

    host.prep.Options.Formats = PictureFormats::More;
    ASSERT_TRUE(host.prep.LoadFromFile(dir + name));
    const TGraphic* g = host.picture.Graphic();
    EXPECT_FALSE(g->HasTransparency());
    EXPECT_EQ(g->Pixels.Pixel(0, 2), kColorPixel) << "the transparent column shows the colour";
    EXPECT_EQ(g->Pixels.Pixel(5, 3), (Bgr{200, 180, 200}));
  }
}

TEST(LoadFromFile, WholePipelineFiresOncePerReplacingStep) {
  TestHost host(80, 48, kColor);
  host.prep.Options.RandomPosition = true;
  host.prep.Options.CaptionText = "x";
  host.prep.Options.CaptionPosition = kCaptionControlTop;
  ASSERT_TRUE(host.prep.LoadFromFile(PictureFile("photo400.jpg")));
  // load, fit, place, caption; the first load pads nothing.
  EXPECT_EQ(host.changes, 4);
  EXPECT_EQ(host.picture.Graphic()->Pixels.GetSize(), (Size{80, 48}));
  // Where the random position put the picture, which fills the height.
  const Rect& content = host.prep.ContentRect;
  EXPECT_EQ(content.GetSize(), (Size{64, 48}));
  EXPECT_EQ(content.Top, 0);
  EXPECT_GE(content.Left, 0);
  EXPECT_LE(content.Right, 80);
}

TEST(LoadFromFile, ReducedScaleDecodeKeepsTheFittedGeometry) {
  // 400 x 300 on 150 x 100: fitted to 133 x 100, which a half-scale decode
  // (200 x 150) still covers. The result must match a full decode fitted.
  TestHost reduced(150, 100, kColor);
  ASSERT_TRUE(reduced.prep.LoadFromFile(PictureFile("photo400.jpg")));
  TestHost full(150, 100, kColor);
  full.prep.Options.PreparePicture = false;
  ASSERT_TRUE(full.prep.LoadFromFile(PictureFile("photo400.jpg")));
  ASSERT_EQ(full.picture.Width(), 400);
  ASSERT_TRUE(full.prep.FitPicture());
  const Bitmap& a = reduced.picture.Graphic()->Pixels;
  const Bitmap& b = full.picture.Graphic()->Pixels;
  ASSERT_EQ(a.GetSize(), (Size{133, 100}));
  ASSERT_EQ(b.GetSize(), a.GetSize());
  int worst = 0;
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x) {
      const Bgr p = a.Pixel(x, y), q = b.Pixel(x, y);
      worst = std::max({worst, std::abs(p.B - q.B), std::abs(p.G - q.G), std::abs(p.R - q.R)});
    }
  EXPECT_LE(worst, 6);
}

TEST(LoadFromMemory, PreparesAsFromTheFileWithoutReadingIt) {
  // Bytes in memory under a name no file system holds: the same pipeline
  // (reduced-scale decode, fitting, caption) and the same pixels as the file.
  const std::string jpeg = *platform::SystemFileSystem().ReadFile(PictureFile("photo400.jpg"));
  testing::MemoryFileSystem nothing;
  TestHost fromMemory(150, 100, kColor, nothing);
  TestHost fromFile(150, 100, kColor);
  for (TestHost* h : {&fromMemory, &fromFile}) {
    h->prep.Options.CaptionText = "x";
    h->prep.Options.CaptionPosition = kCaptionControlTop;
  }
  ASSERT_TRUE(fromMemory.prep.LoadFromMemory(
      "C:\\Savers\\photo.jpg",
      std::span(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size())));
  ASSERT_TRUE(fromFile.prep.LoadFromFile(PictureFile("photo400.jpg")));
  EXPECT_EQ(fromMemory.picture.Graphic()->Pixels, fromFile.picture.Graphic()->Pixels);
  EXPECT_EQ(fromMemory.prep.ContentRect, fromFile.prep.ContentRect);
  EXPECT_EQ(fromMemory.changes, fromFile.changes);

  // The name's extension chooses the decoder; a failure names the file
  // and keeps the picture.
  const Bitmap before = fromMemory.picture.Graphic()->Pixels;
  for (const char* name : {"photo.gif", "photo.png", "photo"}) {
    const Result<void> r = fromMemory.prep.LoadFromMemory(
        name, std::span(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size()));
    ASSERT_FALSE(r) << name;
    EXPECT_NE(r.Message().find(name), std::string::npos) << r.Message();
    EXPECT_EQ(fromMemory.picture.Graphic()->Pixels, before) << name;
  }
}

// A picture fitted on its own (as a worker does ahead) and then loaded
// ends as the whole load of the same file: same pixels, content and
// remembered picture, after a larger picture so padding applies too, and
// with random placement drawing the same numbers. A preparation that no
// longer asks for what was fitted refuses it and keeps its picture.
TEST(LoadFitted, EndsAsTheWholeLoadOfTheFile) {
  struct Case {
    const char* label;
    const char* file;
    uint8_t sizeMode;
    bool prepare;
    bool randomPosition;
    const char* caption;
  };
  const Case cases[] = {
      {"reduced decode, fitted", "photo400.jpg", kSizeOptimize, true, false, ""},
      {"stretched, caption", "photo400.jpg", kSizeStretch, true, false, "x"},
      {"original size, cropped", "photo400.jpg", kSizeOriginal, true, false, ""},
      {"flattened, placed at random", "transparent.gif", kSizeOptimize, true, true, ""},
      {"no preparation", "gradient.png", kSizeOptimize, false, false, ""},
  };
  const std::string first = *platform::SystemFileSystem().ReadFile(PictureFile("rgb24.bmp"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TestHost whole(150, 100, kColor), ahead(150, 100, kColor);
    for (TestHost* h : {&whole, &ahead}) {
      h->prep.Options.SizeMode = c.sizeMode;
      h->prep.Options.PreparePicture = c.prepare;
      h->prep.Options.Formats = PictureFormats::More;
      ASSERT_TRUE(h->prep.LoadFromFile(PictureFile("photo400.jpg")));
      h->prep.Options.RandomPosition = c.randomPosition;
      h->prep.Options.CaptionText = c.caption;
      h->prep.Options.CaptionPosition = kCaptionControlTop;
    }
    const std::string name = PictureFile(c.file);
    const TFitRequest request = ahead.prep.FitRequest(name);
    const std::string bytes = *platform::SystemFileSystem().ReadFile(name);
    Result<std::unique_ptr<TPicture>> fitted = FitPictureFile(request, platform::AsBytes(bytes));
    ASSERT_TRUE(fitted) << fitted.Message();

    ProcessRandom::Seed(77);
    ASSERT_TRUE(whole.prep.LoadFromFile(name));
    ProcessRandom::Seed(77);
    ASSERT_TRUE(ahead.prep.LoadFitted(request, **fitted));
    EXPECT_EQ(ahead.picture.Graphic()->Pixels, whole.picture.Graphic()->Pixels);
    EXPECT_EQ(ahead.prep.ContentRect, whole.prep.ContentRect);
    EXPECT_EQ(ahead.prep.PreviousSize, whole.prep.PreviousSize);

    const Bitmap before = ahead.picture.Graphic()->Pixels;
    TFitRequest other = request;
    other.TargetSize = {151, 100};
    EXPECT_FALSE(ahead.prep.LoadFitted(other, **fitted));
    ahead.prep.Options.SizeMode = c.sizeMode == kSizeOriginal ? kSizeOptimize : kSizeOriginal;
    EXPECT_FALSE(ahead.prep.LoadFitted(request, **fitted));
    EXPECT_EQ(ahead.picture.Graphic()->Pixels, before);
  }
  // A file of no picture kind, or one that does not decode, fits to a reason.
  EXPECT_FALSE(FitPictureFile({.FileName = "a.txt", .TargetSize = {9, 9}}, {}));
  EXPECT_FALSE(FitPictureFile({.FileName = "a.bmp", .TargetSize = {9, 9}},
                              platform::AsBytes(first.substr(0, 20))));
}

TEST(LoadFromFile, ExifOrientationShowsThePhotoUpright) {
  // Stored 40 x 20, white at the top; orientation 6 turns it a quarter
  // clockwise, so it is 20 x 40 with white on the right.
  TestHost host(100, 100, kColor);
  ASSERT_TRUE(host.prep.LoadFromFile(PictureFile("rotated6.jpg")));
  const Bitmap& b = host.picture.Graphic()->Pixels;
  ASSERT_EQ(b.GetSize(), (Size{20, 40}));
  EXPECT_GT(b.Pixel(19, 20).G, 200);
  EXPECT_LT(b.Pixel(0, 20).G, 60);
}

TEST(ControlPreparation, FollowsTheControlsSizeAndColour) {
  // The control's preparation reads through the control's file system and
  // fits to the size and flattens onto the Color the control has at the
  // time of the load, not the ones it was built with.
  testing::MemoryFileSystem files;
  files.AddFile("C:\\p\\big.bmp", BmpBytes(Numbered(400, 300)));
  files.AddFile("C:\\p\\clear.gif",
                *platform::SystemFileSystem().ReadFile(PictureFile("transparent.gif")));
  TOrbelscreen control(files);
  control.SetAutoSize(false);
  control.SetBounds(0, 0, 200, 50);
  control.SetColor(0x00112233);
  ASSERT_TRUE(control.LoadFromFile("C:\\p\\big.bmp"));
  EXPECT_EQ(control.Picture().Graphic()->Pixels.GetSize(), (Size{66, 50}));
  control.Preparation().Options.PreparePicture = false;
  ASSERT_TRUE(control.LoadFromFile("C:\\p\\clear.gif"));
  EXPECT_EQ(control.Picture().Graphic()->Pixels.Pixel(6, 0), Bgr::FromColor(0x00112233));

  // AutoSize sizes the control to the picture as it loads: a picture the
  // control's first size would shrink stays whole, and the control takes
  // its size.
  TOrbelscreen sized(files);
  sized.SetBounds(0, 0, 100, 100);
  ASSERT_TRUE(sized.LoadFromFile("C:\\p\\big.bmp"));
  EXPECT_EQ(sized.Picture().Graphic()->Pixels.GetSize(), (Size{400, 300}));
  EXPECT_EQ(sized.Width(), 400);
}

}  // namespace
}  // namespace orbel
