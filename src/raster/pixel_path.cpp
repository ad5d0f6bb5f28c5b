/*
 * Tells which pixel paths this build and processor can run, and picks the widest one once.
 */
#include "raster/pixel_path.h"

#include "base/avx2.h"
#include "base/sse2.h"

namespace orbel {

bool PixelPathAvailable(PixelPath path) {
  switch (path) {
    case PixelPath::Plain: return true;
    case PixelPath::Sse2:
#if defined(ORBEL_SSE2_PATHS)
      return HasSse2();
#else
      return false;
#endif
    case PixelPath::Avx2:
#if defined(ORBEL_AVX2_PATHS)
      return HasAvx2();
#else
      return false;
#endif
  }
  // Reached only for a value outside the enumerators, which counts as unavailable.
  return false;
}

PixelPath BestPixelPath() {
  // Chosen on the first call and kept in a static, so later calls skip the processor checks.
  static const PixelPath best = PixelPathAvailable(PixelPath::Avx2)   ? PixelPath::Avx2
                                : PixelPathAvailable(PixelPath::Sse2) ? PixelPath::Sse2
                                                                      : PixelPath::Plain;
  return best;
}

}  // namespace orbel
