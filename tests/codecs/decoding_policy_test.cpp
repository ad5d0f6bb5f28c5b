// What every system's decoders decide the same way: the GIF still picture's
// geometry, the JPEG decode scale, and how transparency is kept.
#include "codecs/decoding_policy.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbel {
namespace {

// A frame that fits on its logical screen gives a picture the screen's size, with the frame placed
// at its offset and the part past the screen's right or bottom edge cut off. For example, a 4 x 3
// frame at (8, 6) on a 10 x 8 screen keeps 10 - 8 = 2 columns and 8 - 6 = 2 rows. If the screen is
// narrower or shorter than the frame, the frame's own size is used and the origin is (0, 0).
TEST(GifStillGeometry, TheScreenWithTheFrameClippedToIt) {
  struct Case {
    Size screen;
    Point offset;
    Size frame;
    Size picture;
    Point origin;
    // An empty visible part is all zeros, not a zero-sized rectangle at the clipped corner.
    Rect visible;  // in the frame's coordinates
  };
  const Case cases[] = {
      {.screen = {10, 8},
       .offset = {3, 2},
       .frame = {4, 3},
       .picture = {10, 8},
       .origin = {3, 2},
       .visible = {0, 0, 4, 3}},  // inside the screen
      {.screen = {10, 8},
       .offset = {0, 0},
       .frame = {10, 8},
       .picture = {10, 8},
       .origin = {0, 0},
       .visible = {0, 0, 10, 8}},  // the whole screen
      {.screen = {10, 8},
       .offset = {8, 6},
       .frame = {4, 3},
       .picture = {10, 8},
       .origin = {8, 6},
       .visible = {0, 0, 2, 2}},  // past its corner: clipped
      {.screen = {10, 8},
       .offset = {10, 0},
       .frame = {4, 3},
       .picture = {10, 8},
       .origin = {10, 0},
       .visible = {0, 0, 0, 0}},  // just right of it
      // Offsets far outside never grow the picture.
      {.screen = {97, 4104},
       .offset = {16131, 2050},
       .frame = {4, 3},
       .picture = {97, 4104},
       .origin = {16131, 2050},
       .visible = {0, 0, 0, 0}},
      {.screen = {100, 80},
       .offset = {0, 60000},
       .frame = {4, 3},
       .picture = {100, 80},
       .origin = {0, 60000},
       .visible = {0, 0, 0, 0}},
      {.screen = {65535, 1},
       .offset = {65535, 0},
       .frame = {1, 1},
       .picture = {65535, 1},
       .origin = {65535, 0},
       .visible = {0, 0, 0, 0}},
      // A screen that cannot hold the frame gives way to the frame's size.
      {.screen = {0, 0},
       .offset = {2, 1},
       .frame = {4, 3},
       .picture = {4, 3},
       .origin = {0, 0},
       .visible = {0, 0, 4, 3}},
      {.screen = {20, 2},
       .offset = {5, 0},
       .frame = {4, 3},
       .picture = {4, 3},
       .origin = {0, 0},
       .visible = {0, 0, 4, 3}},
      {.screen = {3, 30},
       .offset = {0, 9},
       .frame = {4, 3},
       .picture = {4, 3},
       .origin = {0, 0},
       .visible = {0, 0, 4, 3}},
  };
  for (const Case& c : cases) {
    // Every case must succeed. Picture size, frame origin and visible part are checked separately,
    // so a failure names the field that differs.
    const Result<GifStill> g = GifStillGeometry(c.screen, c.offset, c.frame);
    ASSERT_TRUE(g) << g.Message();
    EXPECT_EQ(g->Picture, c.picture) << c.screen << " " << c.offset << " " << c.frame;
    EXPECT_EQ(g->FrameOrigin, c.origin) << c.screen << " " << c.offset << " " << c.frame;
    EXPECT_EQ(g->Visible, c.visible) << c.screen << " " << c.offset << " " << c.frame;
  }
}

// A zero or negative frame side and a negative offset fail with one message. A picture that is too
// large fails with another, whether the size comes from the screen or from a frame that replaced
// the screen.
TEST(GifStillGeometry, RefusesEmptyFramesAndHugePictures) {
  EXPECT_EQ(GifStillGeometry({10, 8}, {0, 0}, {0, 3}).Message(), "GIF: invalid frame size");
  EXPECT_EQ(GifStillGeometry({10, 8}, {0, 0}, {4, -1}).Message(), "GIF: invalid frame size");
  EXPECT_EQ(GifStillGeometry({10, 8}, {-1, 0}, {4, 3}).Message(), "GIF: invalid frame size");
  EXPECT_EQ(GifStillGeometry({65535, 65535}, {0, 0}, {1, 1}).Message(), "GIF: picture too large");
  // The 1 x 1 screen cannot hold the frame, so the frame's INT32_MAX x 1 size becomes the picture,
  // and that size is refused.
  EXPECT_EQ(GifStillGeometry({1, 1}, {INT32_MAX, 0}, {INT32_MAX, 1}).Message(),
            "GIF: picture too large");
  EXPECT_EQ(GifStillGeometry({0, 0}, {0, 0}, {65535, 65535}).Message(), "GIF: picture too large");
}

TEST(JpegScale, TheSmallestScaleThatCoversTheNeed) {
  // need(s) builds a need function that ignores the full size it is given and always asks for s.
  const auto need = [](Size s) { return [s](Size) { return s; }; };
  struct Case {
    Size stored;
    Size need;
    int denominator;
    Size output;
  };
  // The largest denominator out of 8, 4, 2 and 1 is chosen whose output still covers the need in
  // both sides. For 51 x 38 out of 400 x 300, 1/8 gives 50 x 38, which is one column short, so 1/4
  // gives 100 x 75. A need of zero takes 1/8. A need larger than the picture falls back to 1/1.
  const Case cases[] = {
      {{400, 300}, {50, 38}, 8, {50, 38}},     {{400, 300}, {51, 38}, 4, {100, 75}},
      {{400, 300}, {200, 150}, 2, {200, 150}}, {{400, 300}, {201, 150}, 1, {400, 300}},
      {{401, 301}, {51, 38}, 8, {51, 38}},  // rounded up, as libjpeg-turbo rounds
      {{400, 300}, {0, 0}, 8, {50, 38}},       {{400, 300}, {800, 10}, 1, {400, 300}},
  };
  for (const Case& c : cases) {
    const JpegScale s = ChooseJpegScale(c.stored, 1, need(c.need));
    EXPECT_EQ(s.Denominator, c.denominator) << c.stored << " for " << c.need;
    EXPECT_EQ(s.Output, c.output) << c.stored << " for " << c.need;
    // The chosen output must agree with JpegScaledSize for the same denominator, so callers can
    // compute the scaled size again on their own.
    EXPECT_EQ(s.Output, JpegScaledSize(c.stored, s.Denominator));
    EXPECT_EQ(s.Full, c.stored);
  }
  // Without a need the picture is decoded whole.
  const JpegScale whole = ChooseJpegScale({400, 300}, 1, {});
  EXPECT_EQ(whole.Denominator, 1);
  EXPECT_EQ(whole.Need, (Size{400, 300}));
}

TEST(JpegScale, TheNeedIsTurnedLikeThePicture) {
  // Stored 400 x 300 and turned a quarter: shown 300 x 400. Needing 150 x
  // 51 of the upright picture is 51 x 150 of the stored one: 1/2.
  Size asked;
  const JpegScale s = ChooseJpegScale({400, 300}, 6, [&](Size full) {
    asked = full;
    return Size{150, 51};
  });
  // The need function sees the upright size, and Full reports that upright size. Need and
  // Denominator are worked out in stored orientation: 300 / 2 = 150 covers 150, while 1/4 would
  // give only 75.
  EXPECT_EQ(asked, (Size{300, 400}));
  EXPECT_EQ(s.Full, (Size{300, 400}));
  EXPECT_EQ(s.Need, (Size{51, 150}));
  EXPECT_EQ(s.Denominator, 2);
}

TEST(Transparency, CanvasMaskAndCopies) {
  TGraphic g = TransparentCanvas({3, 2});
  ASSERT_EQ(g.Pixels.GetSize(), (Size{3, 2}));
  // A new transparent canvas starts with every mask byte 0, fully transparent. Because of that,
  // DropOpaqueMask keeps the mask.
  EXPECT_EQ(g.Mask, std::vector<uint8_t>(6, 0));
  DropOpaqueMask(g);
  EXPECT_TRUE(g.HasTransparency());

  const uint8_t bgra[] = {1, 2, 3, 255, 4, 5, 6, 128};
  uint8_t mask[2] = {};
  // BGRA input is split: three colour bytes go into the row and the fourth byte goes into the
  // mask. Passing a null mask copies the colours and drops the alpha.
  CopyBgraPixels(bgra, 2, g.Pixels.Row(1), mask);
  EXPECT_EQ(g.Pixels.Pixel(0, 1), (Bgr{1, 2, 3}));
  EXPECT_EQ(g.Pixels.Pixel(1, 1), (Bgr{4, 5, 6}));
  EXPECT_EQ(mask[0], 255);
  EXPECT_EQ(mask[1], 128);
  CopyBgraPixels(bgra, 1, g.Pixels.Row(0), nullptr);
  EXPECT_EQ(g.Pixels.Pixel(0, 0), (Bgr{1, 2, 3}));

  // Once every byte is 255 the mask says nothing, and DropOpaqueMask removes it.
  g.Mask.assign(6, 255);
  DropOpaqueMask(g);
  EXPECT_FALSE(g.HasTransparency());
}

TEST(Transparency, TwoRendersMakePixelsAndOpacity) {
  // Four pixels of a row: painted red; left unpainted; painted half over
  // the background in blue; painted white.
  const size_t stride = Bitmap::StrideFor(4);
  std::vector<uint8_t> black(stride, 0), white(stride, 0);
  // Each pixel's opacity is 255 minus how much the white render exceeds the black one. The colour
  // is the black render scaled back up by 255 / opacity. The third pixel gives 255 - 127 = 128
  // opacity and blue 128 * 255 / 128 = 255. An unpainted pixel, at opacity 0, stays black.
  const uint8_t b[] = {0, 0, 255, 0, 0, 0, 128, 0, 0, 255, 255, 255};
  const uint8_t w[] = {0, 0, 255, 255, 255, 255, 255, 127, 127, 255, 255, 255};
  std::copy(std::begin(b), std::end(b), black.begin());
  std::copy(std::begin(w), std::end(w), white.begin());
  const TGraphic g = GraphicFromRenders({4, 1}, black.data(), white.data(), stride);
  ASSERT_EQ(g.Pixels.GetSize(), (Size{4, 1}));
  ASSERT_TRUE(g.HasTransparency());
  EXPECT_EQ(g.Mask, (std::vector<uint8_t>{255, 0, 128, 255}));
  EXPECT_EQ(g.Pixels.Pixel(0, 0), (Bgr{0, 0, 255}));
  EXPECT_EQ(g.Pixels.Pixel(1, 0), (Bgr{0, 0, 0}));
  EXPECT_EQ(g.Pixels.Pixel(2, 0), (Bgr{255, 0, 0}));
  EXPECT_EQ(g.Pixels.Pixel(3, 0), (Bgr{255, 255, 255}));

  // A render that painted everything is opaque.
  const TGraphic all = GraphicFromRenders({1, 1}, b, b, 4);
  EXPECT_FALSE(all.HasTransparency());
  EXPECT_EQ(all.Pixels.Pixel(0, 0), (Bgr{0, 0, 255}));
}

}  // namespace
}  // namespace orbel
