// Stretching, mirroring and region-clipped copies against a plain
// per-pixel reference of the sampling rule.
#include "raster/blit.h"

#include <gtest/gtest.h>

#include <random>

#include "raster/region_shapes.h"
#include "raster_fixtures.h"

namespace orbel {
namespace {

using testing::NoisePicture;
using testing::RandomRect;
using testing::RoundRectRegion;
using testing::Uniform;

// The covered run of one axis: a negative extent ends at the origin.
void Cover(int32_t origin, int32_t extent, int64_t& lo, int64_t& n) {
  n = extent < 0 ? -int64_t{extent} : extent;
  lo = extent < 0 ? int64_t{origin} + extent + 1 : origin;
}

void ReferenceStretch(Bitmap& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                      const Bitmap& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
  int64_t xlo, xn, ylo, yn, sxlo, sxn, sylo, syn;
  Cover(dx, dw, xlo, xn);
  Cover(dy, dh, ylo, yn);
  Cover(sx, sw, sxlo, sxn);
  Cover(sy, sh, sylo, syn);
  const bool mirrorX = (dw < 0) != (sw < 0), mirrorY = (dh < 0) != (sh < 0);
  for (int32_t y = 0; y < dst.Height(); ++y)
    for (int32_t x = 0; x < dst.Width(); ++x) {
      const int64_t i = x - xlo, k = y - ylo;
      if (i < 0 || i >= xn || k < 0 || k >= yn) continue;
      const int64_t ji = mirrorX ? xn - 1 - i : i, jk = mirrorY ? yn - 1 - k : k;
      const int64_t px = sxlo + (2 * ji + 1) * sxn / (2 * xn);
      const int64_t py = sylo + (2 * jk + 1) * syn / (2 * yn);
      if (px < 0 || px >= src.Width() || py < 0 || py >= src.Height()) continue;
      dst.SetPixel(x, y, src.Pixel(static_cast<int32_t>(px), static_cast<int32_t>(py)));
    }
}

TEST(StretchCopy, MatchesReferenceWithClippingAndMirroring) {
  for (uint32_t seed = 1; seed <= 1500; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const Bitmap src = NoisePicture(Uniform(rng, 1, 13), Uniform(rng, 1, 9), seed);
    const Bitmap old = NoisePicture(Uniform(rng, 1, 15), Uniform(rng, 1, 11), seed + 7);
    const int32_t dx = Uniform(rng, -8, 16), dy = Uniform(rng, -8, 14);
    const int32_t dw = Uniform(rng, -20, 20), dh = Uniform(rng, -16, 16);
    const int32_t sx = Uniform(rng, -4, 14), sy = Uniform(rng, -4, 10);
    const int32_t sw = Uniform(rng, -14, 14), sh = Uniform(rng, -10, 10);
    Bitmap fast = old, ref = old;
    StretchCopy(fast, dx, dy, dw, dh, src, sx, sy, sw, sh);
    ReferenceStretch(ref, dx, dy, dw, dh, src, sx, sy, sw, sh);
    ASSERT_EQ(fast, ref) << "dst " << dx << ',' << dy << ' ' << dw << 'x' << dh << " src " << sx
                         << ',' << sy << ' ' << sw << 'x' << sh;
  }
}

TEST(StretchCopy, EveryPathEqualsThePlainWalk) {
  // Scaled rows long enough for the vector path's groups, enlarged and
  // reduced, mirrored, clipped; widths divisible by four have rows without
  // padding, where a window read near the picture's end would pass it.
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const int32_t sw = Uniform(rng, 1, 90), sh = Uniform(rng, 1, 12);
    const Bitmap src = NoisePicture(seed % 4 == 0 ? sw / 4 * 4 + 4 : sw, sh, seed);
    const Bitmap old = NoisePicture(Uniform(rng, 1, 160), Uniform(rng, 1, 14), seed + 7);
    const int32_t dx = Uniform(rng, -20, 40), dy = Uniform(rng, -4, 10);
    const int32_t dw = Uniform(rng, -200, 200), dh = Uniform(rng, -20, 20);
    const int32_t sx = Uniform(rng, -4, src.Width()), sy = Uniform(rng, -2, src.Height());
    const int32_t ew = Uniform(rng, -src.Width() - 4, src.Width() + 4);
    const int32_t eh = Uniform(rng, -src.Height() - 2, src.Height() + 2);
    Bitmap plain = old;
    StretchCopy(plain, dx, dy, dw, dh, src, sx, sy, ew, eh, PixelPath::Plain);
    for (const PixelPath path : {PixelPath::Sse2, PixelPath::Avx2}) {
      Bitmap fast = old;
      StretchCopy(fast, dx, dy, dw, dh, src, sx, sy, ew, eh, path);
      ASSERT_EQ(fast, plain) << "path " << static_cast<int>(path) << " dst " << dx << ',' << dy
                             << ' ' << dw << 'x' << dh << " src " << sx << ',' << sy << ' ' << ew
                             << 'x' << eh;
    }
  }
}

TEST(StretchCopy, CoverIsExactlyThePixelsWritten) {
  // A pixel is written when the copy leaves it the same on a black and on a
  // white screen.
  const auto written = [](auto copy, int32_t w, int32_t h) {
    Bitmap black(w, h), white(w, h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) white.SetPixel(x, y, Bgr{255, 255, 255});
    copy(black);
    copy(white);
    Region r;
    std::vector<Rect> pixels;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        if (black.Pixel(x, y) == white.Pixel(x, y)) pixels.push_back({x, y, x + 1, y + 1});
    return Region::FromRects(pixels);
  };
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const Bitmap src = NoisePicture(Uniform(rng, 1, 13), Uniform(rng, 1, 9), seed);
    const int32_t w = Uniform(rng, 1, 15), h = Uniform(rng, 1, 11);
    const Rect dest = RandomRect(rng, -8, 20), source = RandomRect(rng, -4, 16);
    const bool mx = seed % 3 == 1, my = seed % 5 == 1;
    const Bitmap screen(w, h);
    if (seed % 2) {
      const Region want = written([&](Bitmap& b) { CopyRect(b, dest, src, source); }, w, h);
      EXPECT_EQ(Region::FromRect(CopyRectCover(screen, dest, src, source)), want)
          << dest << " <- " << source;
    } else {
      const Region want =
          written([&](Bitmap& b) { MirrorStretchCopy(b, dest, src, source, mx, my); }, w, h);
      EXPECT_EQ(Region::FromRect(MirrorStretchCopyCover(screen, dest, src, source, mx, my)), want)
          << dest << " <- " << source << " mirror " << mx << my;
    }
  }
}

TEST(StretchCopy, KnownShapes) {
  const Bitmap src = NoisePicture(4, 3, 1);
  // Origin w-1 with extent -w flips a picture exactly onto itself.
  Bitmap flipped(4, 3);
  StretchCopy(flipped, 3, 0, -4, 3, src, 0, 0, 4, 3);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(flipped.Pixel(x, y), src.Pixel(3 - x, y));
  // Doubling repeats every pixel twice in both axes.
  Bitmap twice(8, 6);
  StretchCopy(twice, 0, 0, 8, 6, src, 0, 0, 4, 3);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(twice.Pixel(x, y), src.Pixel(x / 2, y / 2));
  // Halving takes the pixel under each destination centre: 1 and 3.
  Bitmap half(2, 1);
  StretchCopy(half, 0, 0, 2, 1, src, 0, 0, 4, 1);
  EXPECT_EQ(half.Pixel(0, 0), src.Pixel(1, 0));
  EXPECT_EQ(half.Pixel(1, 0), src.Pixel(3, 0));
}

TEST(CopyRect, EmptyInvertedAndFarRectanglesCopyNothing) {
  const Bitmap src = NoisePicture(6, 6, 2);
  const Bitmap old = NoisePicture(6, 6, 3);
  for (const auto& [dest, source] :
       std::vector<std::pair<Rect, Rect>>{{{4, 0, 1, 6}, {0, 0, 6, 6}},
                                          {{0, 0, 6, 6}, {0, 5, 6, 2}},
                                          {{0, 0, 0, 6}, {0, 0, 6, 6}},
                                          {{INT32_MIN, 0, INT32_MAX, 6}, {0, 0, 6, 6}},
                                          {{7, 7, 12, 12}, {0, 0, 6, 6}}}) {
    Bitmap b = old;
    CopyRect(b, dest, src, source);
    EXPECT_EQ(b, old) << dest << " <- " << source;
  }
  // A rectangle half outside is clipped: slide in from the right, half way.
  Bitmap b = old;
  CopyRect(b, {3, 0, 9, 6}, src, {0, 0, 6, 6});
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 6; ++x)
      EXPECT_EQ(b.Pixel(x, y), x < 3 ? old.Pixel(x, y) : src.Pixel(x - 3, y));
}

TEST(MirrorStretchCopy, FoldCoversTwoPixelsBeyondItsRectangle) {
  // A fold of width f = 3 at x = 2, mirroring the strip (5..8) beside it:
  // destination extent -(f + 2) from origin 6 covers columns 2..6.
  const Bitmap src = NoisePicture(12, 4, 4);
  const Bitmap old = NoisePicture(12, 4, 5);
  Bitmap fold = old;
  MirrorStretchCopy(fold, {2, 0, 5, 4}, src, {5, 0, 8, 4}, true, false);
  Bitmap ref = old;
  ReferenceStretch(ref, 6, 0, -5, 4, src, 5, 0, 3, 4);
  EXPECT_EQ(fold, ref);
  for (int32_t y = 0; y < 4; ++y) {
    EXPECT_EQ(fold.Pixel(1, y), old.Pixel(1, y));
    EXPECT_EQ(fold.Pixel(7, y), old.Pixel(7, y));
    EXPECT_EQ(fold.Pixel(2, y), src.Pixel(7, y));  // the far end of the strip comes first
    EXPECT_EQ(fold.Pixel(6, y), src.Pixel(5, y));
  }
  // Top-bottom, with a source rectangle reaching outside the picture: it is
  // clipped to the picture first.
  Bitmap vfold = old, vref = old;
  MirrorStretchCopy(vfold, {0, 1, 12, 2}, src, {0, 2, 12, 9}, false, true);
  ReferenceStretch(vref, 0, 3, 12, -3, src, 0, 2, 12, 2);
  EXPECT_EQ(vfold, vref);
  // An empty source after clipping copies nothing.
  Bitmap none = old;
  MirrorStretchCopy(none, {0, 0, 4, 4}, src, {12, 0, 20, 4}, true, false);
  EXPECT_EQ(none, old);
}

TEST(DrawThroughRegion, CopiesExactlyTheRegionsPixels) {
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    const int32_t w = Uniform(rng, 1, 23), h = Uniform(rng, 1, 17);
    const Bitmap src = NoisePicture(w, h, seed), old = NoisePicture(w, h, seed + 100);
    std::vector<Rect> rects;
    for (int i = 0; i < 6; ++i) rects.push_back(testing::RandomRect(rng, -5, 28));
    const Region region = Region::FromRects(rects).Xored(
        RoundRectRegion({-2, -2, w + 3, h + 1}, w, h, {-10, -10, 40, 40}));
    Bitmap b = old;
    DrawThroughRegion(b, src, region);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        ASSERT_EQ(b.Pixel(x, y), region.Contains({x, y}) ? src.Pixel(x, y) : old.Pixel(x, y))
            << "seed " << seed << " at " << Point{x, y};
  }
}

}  // namespace
}  // namespace orbel
