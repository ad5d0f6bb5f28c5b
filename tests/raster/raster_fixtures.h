// Small helpers shared by the raster tests: seeded pictures and rectangles.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <span>
#include <vector>

#include "raster/bitmap.h"
#include "raster/geometry.h"
#include "raster/region.h"
#include "raster/region_shapes.h"

namespace orbel::testing {

// A picture whose every pixel differs from its neighbours, so a copy from
// the wrong place never passes by accident.
inline Bitmap NoisePicture(int32_t w, int32_t h, uint32_t seed) {
  Bitmap b(w, h);
  std::mt19937 rng(seed);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      b.SetPixel(
          x, y,
          {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())});
  return b;
}

// One shape as a region (the engine collects many shapes and builds once).
inline Region RoundRectRegion(const Rect& r, int32_t ellipseWidth, int32_t ellipseHeight,
                              const Rect& clip) {
  std::vector<Rect> rects;
  AppendRoundRectRects(r, ellipseWidth, ellipseHeight, clip, rects);
  return Region::FromRects(rects);
}

inline Region PolygonRegion(std::span<const Point> points, const Rect& clip) {
  std::vector<Rect> rects;
  AppendPolygonRects(points, clip, rects);
  return Region::FromRects(rects);
}

// The largest difference of one colour channel between two pictures of the
// same size.
inline int LargestDifference(const Bitmap& a, const Bitmap& b) {
  int worst = 0;
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x) {
      const Bgr p = a.Pixel(x, y), q = b.Pixel(x, y);
      worst = std::max({worst, std::abs(p.B - q.B), std::abs(p.G - q.G), std::abs(p.R - q.R)});
    }
  return worst;
}

inline int32_t Uniform(std::mt19937& rng, int32_t lo, int32_t hi) {  // [lo, hi]
  return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
}

// A rectangle with edges in [lo, hi]; sometimes empty or inverted.
inline Rect RandomRect(std::mt19937& rng, int32_t lo, int32_t hi) {
  return Rect{Uniform(rng, lo, hi), Uniform(rng, lo, hi), Uniform(rng, lo, hi),
              Uniform(rng, lo, hi)};
}

}  // namespace orbel::testing
