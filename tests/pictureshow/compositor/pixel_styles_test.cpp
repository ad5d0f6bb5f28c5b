// The direct styles through the compositor: the cross-fade's byte rule and
// the four rotations' pivots and angle, against plain per-pixel references.
#include "pictureshow/compositor/pixel_styles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/random.h"
#include "pictureshow/compositor/dispatch_fixture.h"

namespace orbel::test {
namespace {

Bitmap NoisePicture(int32_t W, int32_t H) {
  Bitmap b(W, H);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      b.SetPixel(x, y,
                 Bgr{static_cast<uint8_t>(Random(256)), static_cast<uint8_t>(Random(256)),
                     static_cast<uint8_t>(Random(256))});
  return b;
}

TEST(CrossFade, EachShareTruncatedOnItsOwn) {
  const struct {
    uint8_t oldByte, newByte, progress, want;
  } cases[] = {
      {255, 0, 50, 127}, {101, 101, 50, 100}, {255, 255, 1, 254}, {0, 255, 99, 252},
      {200, 10, 0, 200}, {200, 10, 100, 10},  {99, 99, 33, 98},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << int(c.oldByte) << " to " << int(c.newByte) << " at " << int(c.progress));
    FrameRig rig(1, 1);
    rig.Old.SetPixel(0, 0, {c.oldByte, c.oldByte, c.oldByte});
    rig.New.SetPixel(0, 0, {c.newByte, c.newByte, c.newByte});
    rig.Progress = c.progress;
    rig.Run(118);
    EXPECT_EQ(rig.Screen.Pixel(0, 0), (Bgr{c.want, c.want, c.want}));
  }
}

TEST(CrossFade, MatchesTheByteRuleOnWholeFrames) {
  ProcessRandom::Seed(7);
  for (const Size size : OddSizes()) {
    FrameRig rig(size.Width, size.Height);
    rig.Old = NoisePicture(size.Width, size.Height);
    rig.New = NoisePicture(size.Width, size.Height);
    for (const int progress : {0, 1, 13, 50, 77, 99, 100}) {
      SCOPED_TRACE(::testing::Message() << size << " at " << progress);
      rig.Progress = static_cast<uint8_t>(progress);
      const FrameRecord rec = rig.Run(118);
      Bitmap want(size.Width, size.Height);
      for (int32_t y = 0; y < size.Height; ++y)
        for (int32_t x = 0; x < size.Width; ++x) {
          const Bgr o = rig.Old.Pixel(x, y), n = rig.New.Pixel(x, y);
          auto mix = [&](uint8_t a, uint8_t b) {
            return static_cast<uint8_t>(a * (100 - progress) / 100 + b * progress / 100);
          };
          want.SetPixel(x, y, {mix(o.B, n.B), mix(o.G, n.G), mix(o.R, n.R)});
        }
      ASSERT_EQ(FirstDifference(rig.Screen, want), "");
      EXPECT_EQ(rec.Invalidated, (std::vector<Rect>{{0, 0, size.Width, size.Height}}));
    }
  }
}

TEST(PixelStyles, StraightFromTheOldPictureEqualsCopyThenDraw) {
  // Without a before-frame handler a direct style makes the frame straight
  // from the old picture; with one, the old picture is copied first and the
  // style draws on the copy. Both must leave the same frame, whatever the
  // screen held.
  ProcessRandom::Seed(8);
  for (const Size size : OddSizes()) {
    const Bitmap old = NoisePicture(size.Width, size.Height);
    const Bitmap picture = NoisePicture(size.Width, size.Height);
    const Bitmap stale = NoisePicture(size.Width, size.Height);
    for (const TShowStyle style : {118, 119, 120, 121, 122})
      for (const int progress : {0, 1, 50, 93, 99, 100}) {
        SCOPED_TRACE(::testing::Message()
                     << "style " << int(style) << ", " << size << " at " << progress);
        Bitmap straight = stale, copied = stale;
        const uint8_t p = static_cast<uint8_t>(progress);
        FrameEvents withHandler;
        withHandler.OnBeforeNewFrame = [] {};
        (void)ComposeFrame({old, picture, straight, p, 4, style}, {});
        (void)ComposeFrame({old, picture, copied, p, 4, style}, withHandler);
        ASSERT_EQ(FirstDifference(straight, copied), "");
      }
  }
}

// The rotation by its definition: every frame pixel looks up the new
// picture's pixel at the position turned about the pivot, in extended
// precision, rounded to the nearest integer with ties to even.
Bitmap ReferenceRotation(const Bitmap& old, const Bitmap& picture, int32_t cx, int32_t cy,
                         int progress) {
  const long double theta =
      static_cast<long double>(100 - progress) * std::numbers::pi_v<long double> / 200;
  const long double a = static_cast<double>(theta);
  const long double c = std::cos(a), s = std::sin(a);
  Bitmap frame = old;
  for (int32_t y = 0; y < picture.Height(); ++y)
    for (int32_t x = 0; x < picture.Width(); ++x) {
      const long double u = x - cx, v = y - cy;
      const long double sx = cx + std::nearbyint(u * c - v * s);
      const long double sy = cy + std::nearbyint(u * s + v * c);
      if (sx >= 0 && sx < picture.Width() && sy >= 0 && sy < picture.Height())
        frame.SetPixel(x, y, picture.Pixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy)));
    }
  return frame;
}

TEST(Rotation, TurnsAboutAPointOutsideEachCorner) {
  for (const Size size : OddSizes()) {
    const int32_t W = size.Width, H = size.Height;
    const struct {
      TShowStyle style;
      int32_t cx, cy;
    } pivots[] = {{119, -1, -1}, {120, -1, H}, {121, W, -1}, {122, W, H}};
    for (const auto& pv : pivots) {
      FrameRig rig(W, H);
      for (int progress = 0; progress <= 100; progress += (W * H <= 64 ? 1 : 7)) {
        SCOPED_TRACE(::testing::Message()
                     << "style " << int(pv.style) << ", " << size << " at " << progress);
        rig.Progress = static_cast<uint8_t>(progress);
        const FrameRecord rec = rig.Run(pv.style);
        const Bitmap want =
            progress == 100 ? rig.New : ReferenceRotation(rig.Old, rig.New, pv.cx, pv.cy, progress);
        ASSERT_EQ(FirstDifference(rig.Screen, want), "");
        ASSERT_EQ(rec.Invalidated, (std::vector<Rect>{{0, 0, W, H}}));
      }
    }
  }
}

// A quarter turn leaves the whole new picture outside the frame; no turn
// maps every pixel to itself even before the final step draws the picture.
TEST(Rotation, EndsOfTheTurn) {
  for (const TShowStyle style : {119, 120, 121, 122}) {
    SCOPED_TRACE(int(style));
    FrameRig rig(101, 37);
    rig.Progress = 0;
    rig.Run(style);
    EXPECT_EQ(FirstDifference(rig.Screen, rig.Old), "");

    Bitmap screen = rig.Old;
    DrawPixelStyle(style, screen, rig.New, 100);
    EXPECT_EQ(FirstDifference(screen, rig.New), "");
  }
}

// Half way, the top-left pivot's frame pixel (0, 0) samples (-1, 0): outside
// the picture, so it keeps the old picture.
TEST(Rotation, HalfWayCornerKeepsTheOldPicture) {
  FrameRig rig(7, 5);
  rig.Progress = 50;
  rig.Run(119);
  EXPECT_EQ(rig.Screen.Pixel(0, 0), rig.Old.Pixel(0, 0));
  EXPECT_DOUBLE_EQ(RotationAngle(50), std::numbers::pi / 4);
  EXPECT_DOUBLE_EQ(RotationAngle(0), std::numbers::pi / 2);
  EXPECT_EQ(RotationAngle(100), 0.0);
}

}  // namespace
}  // namespace orbel::test
