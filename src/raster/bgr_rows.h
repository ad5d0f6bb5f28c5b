// Pixel rows of 3 bytes (B, G, R) widened to 4 (B, G, R, 0), the layout of
// 32-bit display surfaces (a Windows 32-bit DIB, an X11 XRGB8888 image):
// the per-frame conversion of the form window's back buffer and of the
// Linux front end's window surface. Pure code, so the native tests check
// the fast form against the plain one.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#define ORBEL_SSSE3_ROWS 1
#include <tmmintrin.h>
#endif

namespace orbel {

// The plain form: four pixels at a time from three 32-bit words (x86 is
// little-endian), then one at a time.
inline void BgrRowTo32Plain(const uint8_t* s, uint32_t* d, int32_t n) {
  int32_t i = 0;
  for (; i + 4 <= n; i += 4, s += 12, d += 4) {
    uint32_t a, b, c;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + 4, 4);
    std::memcpy(&c, s + 8, 4);
    d[0] = a & 0xFFFFFFu;
    d[1] = (a >> 24) | ((b & 0xFFFFu) << 8);
    d[2] = (b >> 16) | ((c & 0xFFu) << 16);
    d[3] = c >> 8;
  }
  for (; i < n; ++i, s += 3, ++d) d[0] = s[0] | (uint32_t{s[1]} << 8) | (uint32_t{s[2]} << 16);
}

#if defined(ORBEL_SSSE3_ROWS)
// Four pixels per byte shuffle. Each 16-byte load reads 4 bytes past the 12
// it uses, so the loop stops while 6 pixels remain at least, and the plain
// form ends the row: nothing past the row's n pixels is read.
__attribute__((target("ssse3"))) inline void BgrRowTo32Ssse3(const uint8_t* s, uint32_t* d,
                                                             int32_t n) {
  const __m128i shuffle = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  int32_t i = 0;
  for (; i + 6 <= n; i += 4, s += 12, d += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_shuffle_epi8(v, shuffle));
  }
  BgrRowTo32Plain(s, d, n - i);
}

inline bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

inline void BgrRowTo32(const uint8_t* s, uint32_t* d, int32_t n) {
#if defined(ORBEL_SSSE3_ROWS)
  if (HasSsse3()) return BgrRowTo32Ssse3(s, d, n);
#endif
  BgrRowTo32Plain(s, d, n);
}

}  // namespace orbel
