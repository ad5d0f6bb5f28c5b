// SSE2 code paths are compiled even where the build's baseline is older (the
// 32-bit Windows build has no -msse2) and chosen at run time, so every x86
// build gets them. Each such path keeps a plain form beside it.
#pragma once

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#define ORBEL_SSE2_PATHS 1
#include <emmintrin.h>
#define ORBEL_TARGET_SSE2 __attribute__((target("sse2")))

namespace orbel {

inline bool HasSse2() {
#if defined(__SSE2__)
  return true;
#else
  static const bool has = __builtin_cpu_supports("sse2");
  return has;
#endif
}

}  // namespace orbel
#endif
