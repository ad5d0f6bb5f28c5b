// A picture of the benchmarks: a pattern that differs in every pixel and,
// by seed, from picture to picture, so no copy or blend can take a short
// cut through runs of equal pixels.
#pragma once

#include <cstdint>

#include "raster/bitmap.h"

namespace orbel {

inline Bitmap Pattern(int32_t w, int32_t h, uint8_t seed) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      b.SetPixel(x, y,
                 {static_cast<uint8_t>(x + seed), static_cast<uint8_t>(y * 3),
                  static_cast<uint8_t>((x ^ y) + seed)});
  return b;
}

}  // namespace orbel
