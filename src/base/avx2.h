// AVX2 code paths, compiled with the target attribute beside the build's own
// baseline and chosen at run time on processors that have AVX2. Each such
// path keeps an SSE2 and a plain form beside it.
//
// Not on Windows builds: GCC there does not align the stack for 32-byte
// vectors (a spilled __m256i is stored with an aligned move to a 16-byte
// aligned slot and faults), so those builds stay with SSE2.
#pragma once

#include "base/sse2.h"

#if defined(ORBEL_SSE2_PATHS) && !defined(_WIN32)
#define ORBEL_AVX2_PATHS 1
#include <immintrin.h>
#define ORBEL_TARGET_AVX2 __attribute__((target("avx2")))

namespace orbel {

inline bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

}  // namespace orbel
#endif
