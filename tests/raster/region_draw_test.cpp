// Drawing through a region: the mask selection used for bands of many short
// spans must give exactly what one copy per span gives, whatever the band's
// run length (whole vector blocks, word tails, byte tails) and wherever the
// region reaches beyond either bitmap.
#include "raster/region_draw.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster_fixtures.h"

namespace orbel {
namespace {

using testing::NoisePicture;
using testing::Uniform;

// Many short spans per band: comb-like rows of 1..3-pixel gaps and pieces,
// some crossing the bitmap's edges, plus a few long rectangles.
Region DenseRegion(std::mt19937& rng, int32_t w, int32_t h) {
  std::vector<Rect> rects;
  for (int32_t y = -2; y < h + 2;) {
    const int32_t bandH = Uniform(rng, 1, 4);
    for (int32_t x = Uniform(rng, -4, 2); x < w + 4;) {
      const int32_t len = Uniform(rng, 1, 3);
      rects.push_back({x, y, x + len, y + bandH});
      x += len + Uniform(rng, 1, 3);
    }
    y += bandH;
  }
  for (int i = 0; i < 3; ++i) {
    const int32_t x = Uniform(rng, -5, w), y = Uniform(rng, -5, h);
    rects.push_back({x, y, x + Uniform(rng, 1, w + 5), y + Uniform(rng, 1, 6)});
  }
  return Region::FromRects(rects);
}

TEST(DrawThroughRegion, MaskSelectionEqualsCopyPerSpan) {
  for (uint32_t seed = 1; seed <= 120; ++seed) {
    std::mt19937 rng(seed);
    const int32_t w = Uniform(rng, 1, 75), h = Uniform(rng, 1, 12);
    // The destination is sometimes smaller or larger than the picture:
    // only the common part is drawn.
    const int32_t dw = seed % 3 == 0 ? Uniform(rng, 1, w + 6) : w;
    const int32_t dh = seed % 4 == 0 ? Uniform(rng, 1, h + 3) : h;
    const Bitmap src = NoisePicture(w, h, seed), old = NoisePicture(dw, dh, seed + 1000);
    const Region region = DenseRegion(rng, w, h);
    Bitmap fast = old, plain = old;
    DrawThroughRegion(fast, src, region);
    DrawThroughRegionBySpans(plain, src, region);
    ASSERT_EQ(fast, plain) << "seed " << seed;
    for (int32_t y = 0; y < dh; ++y)
      for (int32_t x = 0; x < dw; ++x) {
        const bool drawn = x < w && y < h && region.Contains({x, y});
        ASSERT_EQ(fast.Pixel(x, y), drawn ? src.Pixel(x, y) : old.Pixel(x, y))
            << "seed " << seed << " at " << Point{x, y};
      }
  }
}

TEST(DrawThroughRegion, EmptyRegionsAndBitmapsDrawNothing) {
  const Bitmap src = NoisePicture(9, 4, 1), old = NoisePicture(9, 4, 2);
  Bitmap b = old;
  DrawThroughRegion(b, src, Region());
  DrawThroughRegion(b, src, Region::FromRect({-20, -20, -1, 40}));
  DrawThroughRegion(b, src, Region::FromRect({0, 4, 9, 30}));
  EXPECT_EQ(b, old);
  Bitmap empty(0, 0);
  DrawThroughRegion(empty, src, Region::FromRect({0, 0, 9, 4}));
  EXPECT_EQ(empty.Width(), 0);
}

}  // namespace
}  // namespace orbel
