// What a prepared load keeps for the picture's motion: drawn at the whole
// view it must give the prepared picture back byte for byte, whatever
// placed, captioned or padded the picture, and ContentRect must say where
// the picture's own pixels went.
#include <gtest/gtest.h>

#include <functional>

#include "base/random.h"
#include "codecs/bmp_io.h"
#include "pictureshow/loading/test_host.h"
#include "pictureshow/motion/motion_frames.h"
#include "support/memory_file_system.h"

namespace orbel {
namespace {

using testing::Numbered;
using testing::NumberedPixel;
using testing::TestHost;

constexpr TColor kColor = 0x00336699;

std::vector<uint8_t> Bmp(const Bitmap& b) { return EncodeBmp24(b); }

// Loads a w x h numbered picture into host as the show does.
void Load(TestHost& host, int32_t w, int32_t h) {
  const std::vector<uint8_t> bytes = Bmp(Numbered(w, h));
  ASSERT_TRUE(host.prep.LoadFromMemory("C:\\p.bmp", bytes));
}

TEST(MotionSource, TheWholeViewDrawsThePreparedPicture) {
  struct Case {
    const char* label;
    Size control;
    Size picture;
    std::function<void(TPreparationOptions&)> options;
    // A picture loaded first, which the next one is padded to cover.
    Size before{0, 0};
    // Where the picture's own pixels lie in the prepared picture.
    Rect content;
  };
  const auto caption = [](uint8_t position) {
    return [position](TPreparationOptions& o) {
      o.CaptionText = "Over the lake";
      o.CaptionPosition = position;
      o.CaptionFont.Size = 14;
      o.CaptionFont.Color = 0x00FFFFFF;
    };
  };
  const auto background = [](uint8_t kind) {
    return [kind](TPreparationOptions& o) {
      o.BackgroundKind = kind;
      o.BackgroundPicture = std::make_unique<TPicture>();
      o.BackgroundPicture->SetBitmap(Numbered(7, 5));
    };
  };
  const Case cases[] = {
      {"no caption, nothing placed", {120, 80}, {60, 40}, [](auto&) {}, {}, {0, 0, 60, 40}},
      {"padded over a larger picture",
       {120, 80},
       {60, 40},
       [](auto&) {},
       {100, 70},
       Rect::FromXYWH(22, 17, 60, 40)},
      {"tiled background",
       {120, 80},
       {60, 40},
       background(kBackgroundTiled),
       {},
       Rect::FromXYWH(30, 20, 60, 40)},
      {"stretched background",
       {120, 80},
       {60, 40},
       background(kBackgroundStretched),
       {},
       Rect::FromXYWH(30, 20, 60, 40)},
      // A photo filling the screen, the caption over its bottom.
      {"caption inside the picture",
       {120, 80},
       {120, 80},
       caption(kCaptionControlBottom),
       {},
       {0, 0, 120, 80}},
      {"caption below the picture",
       {120, 80},
       {60, 30},
       caption(kCaptionBelowPicture),
       {},
       Rect::FromXYWH(30, 25, 60, 30)},
      {"caption inside, padded",
       {120, 80},
       {120, 80},
       caption(kCaptionControlBottom),
       {150, 90},
       Rect::FromXYWH(17, 7, 120, 80)},
      {"preview",
       {120, 80},
       {60, 40},
       [](auto& o) { o.PreviewMode = true; },
       {},
       Rect::FromXYWH(32, 22, 60, 40)},
      // Not fitted and larger than the control: the caption's control-size
      // picture cuts it, and only what is left moves.
      {"larger than the control, cut",
       {120, 80},
       {200, 100},
       [caption](auto& o) {
         caption(kCaptionControlTop)(o);
         o.SizeMode = 9;
       },
       {},
       {0, 0, 120, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TestHost host(c.control.Width, c.control.Height, kColor);
    c.options(host.prep.Options);
    if (c.before.Width > 0) host.prep.PreviousSize = c.before;
    host.prep.Options.KeepMotionSource = true;
    Load(host, c.picture.Width, c.picture.Height);
    EXPECT_EQ(host.prep.ContentRect, c.content);
    const TMotionSource* source = host.prep.MotionSource();
    ASSERT_NE(source, nullptr);
    const Bitmap& prepared = host.picture.Graphic()->Pixels;
    EXPECT_EQ(source->At, c.content.Intersected(prepared.Bounds()));
    ASSERT_EQ(source->Content.GetSize(), source->At.GetSize());
    // The picture's own pixels (a cut one from where it was cut).
    const Point first{(c.picture.Width - c.control.Width) / 2 > 0 && c.content.Left == 0
                          ? (c.picture.Width - c.control.Width) / 2
                          : 0,
                      (c.picture.Height - c.control.Height) / 2 > 0 && c.content.Top == 0
                          ? (c.picture.Height - c.control.Height) / 2
                          : 0};
    EXPECT_EQ(source->Content.Pixel(0, 0), NumberedPixel(first.X, first.Y));

    Bitmap frame = prepared;
    const Size s = source->Content.GetSize();
    DrawMotionFrame(*source, RectF{0, 0, double(s.Width), double(s.Height)}, frame);
    EXPECT_TRUE(frame == prepared);
    // A caption over the picture is kept apart from its pixels: a frame
    // drawn from a plain copy of them would lose it.
    if (!source->Caption.empty() &&
        !source->At.Intersected(Rect::FromXYWH(source->CaptionAt.X, source->CaptionAt.Y, 1, 1))
             .IsEmpty()) {
      TMotionSource bare = *source;
      bare.Caption.clear();
      Bitmap plain = prepared;
      DrawMotionFrame(bare, RectF{0, 0, double(s.Width), double(s.Height)}, plain);
      EXPECT_FALSE(plain == prepared) << "the caption is not over the picture";
    }
  }
}

TEST(MotionSource, RandomPositionKeepsWhereThePictureWent) {
  TestHost host(120, 80, kColor);
  host.prep.Options.RandomPosition = true;
  host.prep.Options.KeepMotionSource = true;
  ProcessRandom::Seed(5);
  Load(host, 40, 30);
  const Rect at = host.prep.ContentRect;
  EXPECT_EQ(at.GetSize(), (Size{40, 30}));
  const Bitmap& prepared = host.picture.Graphic()->Pixels;
  EXPECT_EQ(prepared.Pixel(at.Left, at.Top), NumberedPixel(0, 0));
  EXPECT_EQ(prepared.Pixel(at.Right - 1, at.Bottom - 1), NumberedPixel(39, 29));
  ASSERT_NE(host.prep.MotionSource(), nullptr);
  EXPECT_EQ(host.prep.MotionSource()->At, at);
  Bitmap frame = prepared;
  DrawMotionFrame(*host.prep.MotionSource(), RectF{0, 0, 40, 30}, frame);
  EXPECT_TRUE(frame == prepared);
}

TEST(MotionSource, KeptOnlyWhenAskedAndDroppedByEveryLoad) {
  TestHost host(120, 80, kColor);
  Load(host, 60, 40);
  EXPECT_EQ(host.prep.MotionSource(), nullptr) << "kept without the option";

  host.prep.Options.KeepMotionSource = true;
  Load(host, 60, 40);
  ASSERT_NE(host.prep.MotionSource(), nullptr);
  // A load that fails keeps nothing of the picture before.
  EXPECT_FALSE(host.prep.LoadFromMemory("C:\\bad.bmp", std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(host.prep.MotionSource(), nullptr);
  Load(host, 60, 40);
  const std::optional<TMotionSource> taken = host.prep.TakeMotionSource();
  ASSERT_TRUE(taken);
  EXPECT_EQ(host.prep.MotionSource(), nullptr);
  // Without preparation the picture is shown as loaded: nothing to move.
  host.prep.Options.PreparePicture = false;
  Load(host, 60, 40);
  EXPECT_EQ(host.prep.MotionSource(), nullptr);
}

}  // namespace
}  // namespace orbel
