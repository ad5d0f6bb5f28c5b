// Cross-fade and rotation: the rules' own examples, and the vector paths
// held equal to the plain scalar forms.
#include "raster/pixel_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "raster/blit.h"
#include "raster_fixtures.h"

namespace orbel {
namespace {

using testing::NoisePicture;

TEST(BlendBitmaps, EachQuotientTruncatesSeparately) {
  struct Case {
    uint8_t oldByte, newByte;
    int32_t percent;
    uint8_t expected;
  };
  for (const Case& c : {Case{255, 0, 50, 127}, Case{101, 101, 50, 100}, Case{255, 255, 33, 254},
                        Case{200, 10, 0, 200}, Case{200, 10, 100, 10}, Case{99, 199, 1, 99},
                        Case{7, 250, 150, 250}, Case{7, 250, -5, 7}}) {
    Bitmap target(1, 1), source(1, 1);
    target.SetPixel(0, 0, {c.oldByte, c.oldByte, c.oldByte});
    source.SetPixel(0, 0, {c.newByte, c.newByte, c.newByte});
    BlendBitmaps(target, source, c.percent);
    EXPECT_EQ(target.Pixel(0, 0).G, c.expected)
        << int(c.oldByte) << " to " << int(c.newByte) << " at " << c.percent;
  }
}

TEST(BlendBitmaps, VectorPathEqualsScalarForEveryPercentAndByte) {
  // Every (old, new) byte pair appears in a 256x256 picture; odd widths
  // exercise the tails of the vector loop.
  Bitmap all(256, 256), from(256, 256);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      all.SetPixel(x, y, {uint8_t(x), uint8_t(y), uint8_t(x ^ y)});
      from.SetPixel(x, y, {uint8_t(y), uint8_t(x), uint8_t(255 - x)});
    }
  for (int32_t percent = 0; percent <= 100; ++percent) {
    Bitmap fast = all, plain = all;
    BlendBitmaps(fast, from, percent);
    BlendBitmapsScalar(plain, from, percent);
    ASSERT_EQ(fast, plain) << "percent " << percent;
  }
  for (int32_t w : {1, 5, 6, 7, 17, 33}) {
    const Bitmap a = NoisePicture(w, 3, w), b = NoisePicture(w, 3, w + 1);
    Bitmap fast = a, plain = a;
    BlendBitmaps(fast, b, 37);
    BlendBitmapsScalar(plain, b, 37);
    EXPECT_EQ(fast, plain) << "width " << w;
  }
}

TEST(BlendBitmapsInto, EveryPathEqualsCopyThenPlainBlend) {
  // Every (old, new) byte pair on every percent, and odd widths for the
  // tails of the 16- and 32-byte loops; the target may be either input.
  Bitmap from(256, 256), to(256, 256);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      from.SetPixel(x, y, {uint8_t(x), uint8_t(y), uint8_t(x ^ y)});
      to.SetPixel(x, y, {uint8_t(y), uint8_t(x), uint8_t(255 - x)});
    }
  const Bitmap stale = NoisePicture(256, 256, 5);
  for (const PixelPath path : {PixelPath::Plain, PixelPath::Sse2, PixelPath::Avx2}) {
    if (!PixelPathAvailable(path)) continue;
    SCOPED_TRACE("path " + std::to_string(static_cast<int>(path)));
    for (int32_t percent = -1; percent <= 101; ++percent) {
      Bitmap want = from;
      BlendBitmapsScalar(want, to, percent);
      Bitmap into = stale, onFrom = from, onTo = to;
      BlendBitmapsInto(into, from, to, percent, path);
      BlendBitmapsInto(onFrom, onFrom, to, percent, path);
      BlendBitmapsInto(onTo, from, onTo, percent, path);
      ASSERT_EQ(into, want) << "percent " << percent;
      ASSERT_EQ(onFrom, want) << "percent " << percent;
      ASSERT_EQ(onTo, want) << "percent " << percent;
    }
    for (int32_t w : {1, 5, 10, 11, 21, 33, 43}) {
      const Bitmap a = NoisePicture(w, 3, w), b = NoisePicture(w, 3, w + 1);
      Bitmap want = a, got = NoisePicture(w, 3, w + 2);
      BlendBitmapsScalar(want, b, 37);
      BlendBitmapsInto(got, a, b, 37, path);
      EXPECT_EQ(got, want) << "width " << w;
    }
  }
  // A frame larger than the caches is written with streaming stores from
  // the first 16- or 32-byte boundary of each row on; rows of 8196 bytes
  // start at every alignment.
  {
    const Bitmap a = NoisePicture(2731, 2100, 7), b = NoisePicture(2731, 2100, 8);
    for (const PixelPath path : {PixelPath::Sse2, PixelPath::Avx2}) {
      if (!PixelPathAvailable(path)) continue;
      for (const int32_t percent : {1, 37, 100}) {
        Bitmap want = a, got(2731, 2100);
        BlendBitmapsScalar(want, b, percent);
        BlendBitmapsInto(got, a, b, percent, path);
        ASSERT_EQ(got, want) << "path " << static_cast<int>(path) << " percent " << percent;
      }
    }
  }
  // Sizes that differ: only the common part is written.
  const Bitmap a = NoisePicture(7, 5, 1), b = NoisePicture(5, 7, 2);
  const Bitmap before = NoisePicture(9, 9, 3);
  Bitmap got = before;
  BlendBitmapsInto(got, a, b, 40);
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 9; ++x) {
      if (x < 5 && y < 5) continue;
      ASSERT_EQ(got.Pixel(x, y), before.Pixel(x, y)) << x << ',' << y;
    }
}

double Theta(int progress) {
  return static_cast<double>(static_cast<long double>(100 - progress) *
                             std::numbers::pi_v<long double> / 200);
}

TEST(RotateInto, QuarterTurnShowsNothingAndNoTurnShowsEverything) {
  const int32_t w = 13, h = 7;
  const Bitmap old = NoisePicture(w, h, 1), pic = NoisePicture(w, h, 2);
  for (const auto& [cx, cy] : {std::pair{-1, -1}, {-1, h}, {w, -1}, {w, h}}) {
    Bitmap start = old;
    RotateInto(start, pic, cx, cy, Theta(0));
    EXPECT_EQ(start, old) << "pivot " << cx << ',' << cy;
    Bitmap end = old;
    RotateInto(end, pic, cx, cy, Theta(100));
    EXPECT_EQ(end, pic) << "pivot " << cx << ',' << cy;
  }
  // Half way about the top-left pivot, frame pixel (0, 0) looks up (-1, 0)
  // and keeps the old picture; a pixel on the pivot's diagonal maps inside.
  Bitmap half = old;
  RotateInto(half, pic, -1, -1, Theta(50));
  EXPECT_EQ(half.Pixel(0, 0), old.Pixel(0, 0));
  EXPECT_NE(half, old);
}

TEST(RotateInto, FastPathEqualsExtendedPrecisionScalar) {
  // Every position of the four rotating transitions on odd sizes, plus
  // angles that put many products on or next to a rounding tie.
  std::vector<double> angles;
  for (int p = 0; p <= 100; ++p) angles.push_back(Theta(p));
  for (double a : {std::numbers::pi / 4, std::numbers::pi / 6, std::numbers::pi / 3, 1e-300,
                   -std::numbers::pi / 2, std::numbers::pi, 2.5e-7, 1e12})
    angles.push_back(a);
  // The long rows run over several fixed-point anchors of the fast form,
  // and the larger sizes over several tiles and bands of its walk; widths
  // divisible by four have rows without padding, where a four-byte read of
  // the picture's last pixel would pass its end. The one-pass form from the
  // old picture starts from a stale target.
  for (const auto& [w, h] : {std::pair{1, 1},
                             {2, 3},
                             {4, 4},
                             {7, 5},
                             {101, 37},
                             {24, 61},
                             {2600, 3},
                             {3, 1500},
                             {200, 70}}) {
    const Bitmap old = NoisePicture(w, h, 11), pic = NoisePicture(w, h, 12);
    const Bitmap stale = NoisePicture(w, h, 13);
    for (const auto& [cx, cy] : {std::pair{-1, -1}, {-1, h}, {w, -1}, {w, h}, {w / 2, h / 2}})
      for (double a : angles) {
        Bitmap fast = old, plain = old;
        RotateInto(fast, pic, cx, cy, a);
        RotateIntoScalar(plain, pic, cx, cy, a);
        ASSERT_EQ(fast, plain) << w << 'x' << h << " pivot " << cx << ',' << cy << " angle " << a;
        for (const PixelPath path : {PixelPath::Plain, PixelPath::Avx2}) {
          if (!PixelPathAvailable(path)) continue;
          Bitmap fromOld = stale;
          RotateIntoFrom(fromOld, old, pic, cx, cy, a, path);
          ASSERT_EQ(fromOld, plain) << w << 'x' << h << " pivot " << cx << ',' << cy << " angle "
                                    << a << " path " << static_cast<int>(path);
        }
      }
  }
}

TEST(RotateInto, UnusualArgumentsAreHarmless) {
  const Bitmap old = NoisePicture(9, 9, 1), pic = NoisePicture(9, 9, 2);
  for (double a : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
    Bitmap b = old;
    RotateInto(b, pic, 0, 0, a);
    EXPECT_EQ(b, old);
  }
  // Pivots far away, and a source smaller than the target: no read outside.
  Bitmap b = old;
  RotateInto(b, pic, INT32_MIN, INT32_MAX, 1.0);
  const Bitmap small = NoisePicture(3, 2, 3);
  RotateInto(b, small, 0, 0, 0.3);
  // Sizes that differ: the one-pass form falls back to copy and rotate.
  Bitmap want = b, got = b;
  DrawBitmap(want, small);
  RotateInto(want, pic, 4, 4, 0.3);
  RotateIntoFrom(got, small, pic, 4, 4, 0.3);
  EXPECT_EQ(got, want);
  BlendBitmaps(b, small, 50);
  BlendBitmapsInto(b, small, pic, 50);
}

}  // namespace
}  // namespace orbel
