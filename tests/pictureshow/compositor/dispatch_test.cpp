// The frame sequence around the styles: the per-frame quantities, style 0
// with and without a custom-draw handler, style numbers out of range, the
// final step at the two ends for every style number, and the order of the
// events and invalidations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/random.h"
#include "pictureshow/compositor/dispatch_fixture.h"
#include "pictureshow/compositor/frame_quantities.h"

namespace orbel::test {
namespace {

TEST(FrameQuantities, ScaleTheLongerSideFirst) {
  const struct {
    int32_t W, H;
    uint8_t progress;
    uint16_t step;
    int32_t dx, dy, N;
  } cases[] = {
      // dy 7.5 rounds half away from zero
      {.W = 1024, .H = 768, .progress = 1, .step = 4, .dx = 10, .dy = 8, .N = 46},
      // portrait: dy first, then dx
      {.W = 600, .H = 800, .progress = 33, .step = 4, .dx = 198, .dy = 264, .N = 36},
      {.W = 101, .H = 37, .progress = 51, .step = 4, .dx = 52, .dy = 19, .N = 4},
      {.W = 800, .H = 600, .progress = 0, .step = 100, .dx = 0, .dy = 0, .N = 889},
      {.W = 800, .H = 600, .progress = 100, .step = 1, .dx = 800, .dy = 600, .N = 9},
      {.W = 1, .H = 1, .progress = 50, .step = 4, .dx = 1, .dy = 1, .N = 0},  // 0.5 rounds up
      {.W = 3, .H = 7, .progress = 50, .step = 30, .dx = 2, .dy = 4, .N = 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.W << "x" << c.H << " at " << int(c.progress));
    const FrameQuantities q = ComputeFrameQuantities(c.W, c.H, c.progress, c.step);
    EXPECT_EQ(q.dx, c.dx);
    EXPECT_EQ(q.dy, c.dy);
    EXPECT_EQ(q.N, c.N);
    EXPECT_EQ(q.W2, c.W / 2);
    EXPECT_EQ(q.H2, c.H / 2);
    EXPECT_EQ(q.dx2, c.dx / 2);
    EXPECT_EQ(q.dy2, c.dy / 2);
    EXPECT_EQ(q.Progress, c.progress);
  }
}

TEST(InstantStyle, WithoutHandlerShowsTheNewPictureAndEnds) {
  FrameRig rig(7, 5);
  rig.Progress = 4;
  const FrameRecord rec = rig.Run(0);
  EXPECT_TRUE(rec.Drawn);
  EXPECT_EQ(FirstDifference(rig.Screen, rig.New), "");
  EXPECT_EQ(rec.Progress, 100);
  EXPECT_EQ(rec.Invalidated, (std::vector<Rect>{{0, 0, 7, 5}}));
  EXPECT_EQ(rec.Events, (std::vector<std::string>{"before", "invalidate", "after"}));
}

TEST(InstantStyle, HandlerDrawsOnTheOldPicture) {
  FrameRig rig(7, 5);
  const Bgr mark{1, 2, 3};
  for (const uint8_t progress : {0, 40, 100}) {
    SCOPED_TRACE(int(progress));
    rig.Progress = progress;
    bool sawOld = false;
    const FrameRecord rec = rig.Run(0, [&] {
      sawOld = FirstDifference(rig.Screen, rig.Old).empty();
      rig.Screen.FillRect({1, 1, 3, 2}, mark);
    });
    EXPECT_TRUE(sawOld);
    EXPECT_EQ(rec.Progress, progress) << "a handler keeps the position";
    EXPECT_EQ(rec.Events, (std::vector<std::string>{"before", "custom", "invalidate", "after"}));
    EXPECT_EQ(rec.Invalidated, (std::vector<Rect>{{0, 0, 7, 5}}));
    // The handler's frame stands, except at the end, where the final step
    // draws the whole new picture over it.
    Bitmap want = progress == 100 ? rig.New : rig.Old;
    if (progress != 100) want.FillRect({1, 1, 3, 2}, mark);
    EXPECT_EQ(FirstDifference(rig.Screen, want), "");
  }
}

TEST(StyleOutOfRange, ShowsTheOldPictureAndIsNotRepainted) {
  for (const int style : {128, 200, 255}) {
    SCOPED_TRACE(style);
    FrameRig rig(5, 7);
    rig.Screen.Fill({9, 9, 9});
    rig.Progress = 60;
    const FrameRecord rec = rig.Run(static_cast<TShowStyle>(style));
    EXPECT_FALSE(rec.Drawn);
    EXPECT_EQ(FirstDifference(rig.Screen, rig.Old), "");
    EXPECT_TRUE(rec.Invalidated.empty());
    EXPECT_EQ(rec.Events, (std::vector<std::string>{"before"}));
    EXPECT_EQ(rec.Progress, 60);
  }
}

bool IsCopyStyleNumber(int style) { return style >= 1 && style <= 57; }

// At 100 every style shows the whole new picture; at 0 the old one, except
// the earlier pieces of the multi-piece styles, which are drawn whatever
// the position: a one-pixel column (12), a one-pixel row (29), one-pixel
// corner boxes (55), and the first pieces of 13, 30, 56 and 57.
TEST(FinalStep, BothEndsOfEveryStyle) {
  ProcessRandom::Seed(20240611);
  for (const Size size : OddSizes()) {
    for (int style = 0; style <= 127; ++style) {
      SCOPED_TRACE(::testing::Message() << "style " << style << ", " << size);
      FrameRig rig(size.Width, size.Height);
      const int32_t W = size.Width, H = size.Height;

      rig.Progress = 100;
      FrameRecord rec = rig.Run(static_cast<TShowStyle>(style));
      ASSERT_TRUE(rec.Drawn);
      ASSERT_EQ(FirstDifference(rig.Screen, rig.New), "");
      ASSERT_FALSE(rec.Invalidated.empty());
      if (!IsCopyStyleNumber(style)) {
        EXPECT_EQ(rec.Invalidated, (std::vector<Rect>{{0, 0, W, H}}));
      }

      // An instant cut has no start; the squeezed and sliding multi-piece
      // styles show their first pieces at 0 too, as the rules' own
      // reference test checks.
      if (style == 0 || style == 13 || style == 30 || style == 56 || style == 57) continue;
      rig.Progress = 0;
      rec = rig.Run(static_cast<TShowStyle>(style));
      Bitmap want = rig.Old;
      auto show = [&](Rect r) {
        r.Intersect(want.Bounds());
        for (int32_t y = r.Top; y < r.Bottom; ++y)
          for (int32_t x = r.Left; x < r.Right; ++x) want.SetPixel(x, y, rig.New.Pixel(x, y));
      };
      if (style == 12) show({0, 0, 1, H});
      if (style == 29) show({0, 0, W, 1});
      if (style == 55) {
        show({0, 0, 1, 1});
        show({0, H - 1, 1, H});
        show({W - 1, H - 1, W, H});
      }
      ASSERT_EQ(FirstDifference(rig.Screen, want), "");
      EXPECT_EQ(rec.Progress, 0);
    }
  }
}

// Earlier pieces are invalidated as they are drawn, before the last piece,
// and all of them between the two frame events.
TEST(Invalidation, EarlierPiecesFirstThenTheLast) {
  FrameRig rig(101, 37);
  rig.Progress = 50;  // dx = 51, dy = 19
  const FrameRecord rec = rig.Run(57);
  EXPECT_EQ(rec.Events, (std::vector<std::string>{"before", "invalidate", "invalidate",
                                                  "invalidate", "invalidate", "after"}));
  EXPECT_EQ(
      rec.Invalidated,
      (std::vector<Rect>{{-25, 0, 26, 19}, {49, -9, 101, 10}, {76, 17, 126, 37}, {0, 28, 51, 46}}));
}

// Frames of bitmaps without pixels, or of a frame smaller than the
// pictures, draw nothing outside what exists.
TEST(DegenerateBitmaps, EveryStyleStaysInside) {
  for (int style = 0; style <= 255; ++style) {
    SCOPED_TRACE(style);
    for (const uint8_t progress : {0, 1, 50, 99, 100}) {
      Bitmap none;
      const auto s = static_cast<TShowStyle>(style);
      EXPECT_EQ(ComposeFrame(FrameInput{none, none, none, progress, 4, s}, {}).Drawn, style <= 127);

      FrameRig rig(9, 4);
      Bitmap small(3, 2);
      (void)ComposeFrame(FrameInput{rig.Old, rig.New, small, progress, 4, s}, {});
    }
  }
}

}  // namespace
}  // namespace orbel::test
