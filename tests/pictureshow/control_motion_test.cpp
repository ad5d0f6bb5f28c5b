// The control drawing the shown picture's motion: frames go into what it
// shows and only the picture's rectangle is repainted, whichever way it
// paints; the next transition starts from the last frame; a picture
// zooming out arrives at its first frame; no frame while a transition runs
// or once the picture is gone.
#include <gtest/gtest.h>

#include "codecs/bmp_io.h"
#include "pictureshow/control_fixture.h"
#include "pictureshow/loading/test_host.h"
#include "raster/blit.h"

namespace orbel::testing {
namespace {

constexpr TColor kBack = 0x00405060;

// A control filling an 80 x 60 window that prepares its pictures as the
// show does (padded, centred) and keeps their motion sources.
class MotionControl : public ::testing::Test {
 protected:
  MotionControl() : window(80, 60, kBlack) {
    FillWindow(ctl, window, kBack, ticks);
    ctl.SetCenter(true);
    ctl.SetStyle(1);
    ctl.Preparation().Options.KeepMotionSource = true;
    ctl.Preparation().Options.CaptionFont.Size = 12;
    ctl.Preparation().Options.CaptionFont.Color = kWhite;
    window.Update();
  }
  // Loads a w x h numbered picture and hands its motion to the control.
  TPictureMotion Load(int32_t w, int32_t h, bool zoomIn) {
    const std::vector<uint8_t> bytes = EncodeBmp24(Numbered(w, h));
    EXPECT_TRUE(ctl.LoadFromMemory("C:\\p.bmp", bytes));
    std::optional<TMotionSource> source = ctl.Preparation().TakeMotionSource();
    EXPECT_TRUE(source);
    TPictureMotion motion{source ? std::move(*source) : TMotionSource{}, {zoomIn, 0.25, 0.75}, 30};
    ctl.SetMotion(motion);
    return motion;
  }
  void Show() {
    ctl.Execute();
    ASSERT_TRUE(PumpUntil([this] { return !ctl.Busy(); }));
    window.Update();
  }
  // The frame at progress as drawn over the prepared picture.
  static Bitmap Frame(const TPictureMotion& motion, const Bitmap& prepared, double progress) {
    Bitmap frame = prepared;
    motion.DrawFrame(progress, frame);
    return frame;
  }
  // What the window shows of the control's picture.
  Bitmap OnWindow() const {
    const Rect r = ctl.PictureRect();
    Bitmap b(r.Width(), r.Height());
    CopyRect(b, b.Bounds(), window.Surface(), r);
    return b;
  }

  platform::HeadlessWindow window;
  FakeTicks ticks{1000, 0};
  TOrbelscreen ctl{platform::SystemFileSystem()};
};

TEST_F(MotionControl, FramesRepaintOnlyThePictureWhicheverWayItPaints) {
  struct Case {
    const char* label;
    bool zoomIn;
    bool tiled;  // a background picture: composed in the back buffer
    uint8_t caption;
    Size picture;
  };
  const Case cases[] = {
      {"zoom in, straight to the window", true, false, kCaptionNone, {60, 40}},
      // A picture filling the control, the caption over its bottom.
      {"zoom out, caption over the picture", false, false, kCaptionControlBottom, {80, 60}},
      {"zoom in, composed over a background, caption below",
       true,
       true,
       kCaptionBelowPicture,
       {50, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.tiled) {
      ctl.BgPicture().SetBitmap(Numbered(3, 3));
      ctl.SetBgMode(bmTiled);
    }
    TPreparationOptions& o = ctl.Preparation().Options;
    o.CaptionText = "Hi";
    o.CaptionPosition = c.caption;
    const TPictureMotion motion = Load(c.picture.Width, c.picture.Height, c.zoomIn);
    const Bitmap prepared = ctl.Picture().Graphic()->Pixels;
    Show();
    EXPECT_EQ(ctl.ScreenBitmap().Pixels(), c.zoomIn ? prepared : Frame(motion, prepared, 0))
        << "the transition ends at the first frame";
    const Rect at = motion.Source.At.Offsetted(ctl.PictureRect().Left, ctl.PictureRect().Top);
    for (const double p : {0.3, 0.7, 1.0}) {
      window.PaintedRects.clear();
      ASSERT_TRUE(ctl.DrawMotion(p));
      const Bitmap expected = Frame(motion, prepared, p);
      EXPECT_EQ(ctl.ScreenBitmap().Pixels(), expected) << p;
      if (p < 1) {
        EXPECT_NE(expected, prepared) << "the frame moved nothing at " << p;
      }
      EXPECT_EQ(OnWindow(), expected) << p;
      ASSERT_FALSE(window.PaintedRects.empty());
      for (const Rect& r : window.PaintedRects)
        EXPECT_EQ(r.Intersected(at), r) << "painted outside the picture at " << p;
    }
  }
}

TEST_F(MotionControl, TheNextTransitionStartsFromTheLastFrame) {
  // Straight to the window the old picture is drawn again from what the
  // control shows; over a background picture it is copied from the back
  // buffer the last frame's repaint composed.
  for (const bool buffered : {false, true}) {
    SCOPED_TRACE(buffered ? "composed in the back buffer" : "straight to the window");
    if (buffered) {
      ctl.BgPicture().SetBitmap(Numbered(3, 3));
      ctl.SetBgMode(bmTiled);
    }
    const TPictureMotion motion = Load(60, 40, true);
    const Bitmap prepared = ctl.Picture().Graphic()->Pixels;
    Show();
    ASSERT_TRUE(ctl.DrawMotion(0.6));
    const Bitmap last = ctl.ScreenBitmap().Pixels();
    EXPECT_EQ(last, Frame(motion, prepared, 0.6));

    // The next picture, as large, at a transition held at its start.
    Load(60, 40, true);
    ctl.SetManual(true);
    ctl.Execute();
    ASSERT_TRUE(ctl.Busy());
    ASSERT_NE(ctl.OldBitmap(), nullptr);
    EXPECT_EQ(ctl.OldBitmap()->Pixels(), last);
    EXPECT_FALSE(ctl.DrawMotion(0.7)) << "a frame while a transition runs";
    ctl.Stop();
    ctl.SetManual(false);
  }
}

TEST_F(MotionControl, NoFrameWithoutTheShownPicturesMotion) {
  EXPECT_FALSE(ctl.DrawMotion(0.5)) << "nothing shown yet";
  Load(60, 40, true);
  EXPECT_FALSE(ctl.DrawMotion(0.5)) << "the motion of a picture not shown yet";
  Show();
  EXPECT_TRUE(ctl.DrawMotion(0.5));
  // A picture shown without a motion stands still.
  const std::vector<uint8_t> bytes = EncodeBmp24(Numbered(60, 40));
  ASSERT_TRUE(ctl.LoadFromMemory("C:\\q.bmp", bytes));
  ctl.SetMotion(std::nullopt);
  Show();
  EXPECT_EQ(ctl.Motion(), nullptr);
  EXPECT_FALSE(ctl.DrawMotion(0.5));
  // Cleared: the motion's picture is gone.
  Load(60, 40, true);
  Show();
  ctl.Clear();
  EXPECT_FALSE(ctl.DrawMotion(0.5));
}

}  // namespace
}  // namespace orbel::testing
