#include "raster/pixel_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orbel {

namespace {

// x / 100 for 0 <= x <= 25500, as (x * 5243) >> 19: exact over that range
// (the test checks every value), and cheap in 16-bit vector lanes.
constexpr uint32_t kDiv100Mul = 5243;
constexpr int kDiv100Shift = 19;

inline uint8_t BlendByte(uint8_t t, uint8_t s, uint32_t keep, uint32_t take) {
  return static_cast<uint8_t>((t * keep) / 100 + (s * take) / 100);
}

void BlendRow(uint8_t* t, const uint8_t* s, size_t n, uint32_t keep, uint32_t take) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i vKeep = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i vTake = _mm_set1_epi16(static_cast<short>(take));
  const __m128i vMul = _mm_set1_epi16(static_cast<short>(kDiv100Mul));
  auto half = [&](__m128i tt, __m128i ss) {
    // mulhi gives (x * 5243) >> 16; three more bits make the >> 19.
    const __m128i a = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(tt, vKeep), vMul), kDiv100Shift - 16);
    const __m128i b = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(ss, vTake), vMul), kDiv100Shift - 16);
    return _mm_add_epi16(a, b);
  };
  for (; i + 16 <= n; i += 16) {
    const __m128i tv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i lo = half(_mm_unpacklo_epi8(tv, zero), _mm_unpacklo_epi8(sv, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(tv, zero), _mm_unpackhi_epi8(sv, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(t + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) t[i] = BlendByte(t[i], s[i], keep, take);
}

// Nearest integer, ties to even, of an extended-precision value.
inline int64_t NearestEven(long double v) { return static_cast<int64_t>(std::nearbyint(v)); }

// The exact per-pixel mapping, in extended precision.
inline void MapExact(int32_t x, int32_t y, int32_t cx, int32_t cy, long double c, long double s,
                     int64_t& sx, int64_t& sy) {
  const long double u = static_cast<long double>(x) - cx;
  const long double v = static_cast<long double>(y) - cy;
  sx = cx + NearestEven(u * c - v * s);
  sy = cy + NearestEven(u * s + v * c);
}

inline void CopyPixel(uint8_t* d, const uint8_t* s) {
  d[0] = s[0];
  d[1] = s[1];
  d[2] = s[2];
}

}  // namespace

void BlendBitmapsScalar(Bitmap& target, const Bitmap& source, int32_t percent) {
  percent = std::clamp(percent, 0, 100);
  const int32_t w = std::min(target.Width(), source.Width());
  const int32_t h = std::min(target.Height(), source.Height());
  const uint32_t take = static_cast<uint32_t>(percent), keep = 100 - take;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* t = target.Row(y);
    const uint8_t* s = source.Row(y);
    for (size_t i = 0; i < static_cast<size_t>(w) * 3; ++i) t[i] = BlendByte(t[i], s[i], keep, take);
  }
}

void BlendBitmaps(Bitmap& target, const Bitmap& source, int32_t percent) {
  percent = std::clamp(percent, 0, 100);
  if (percent == 0) return;
  const int32_t w = std::min(target.Width(), source.Width());
  const int32_t h = std::min(target.Height(), source.Height());
  if (w <= 0 || h <= 0) return;
  const uint32_t take = static_cast<uint32_t>(percent), keep = 100 - take;
  const size_t n = static_cast<size_t>(w) * 3;
  for (int32_t y = 0; y < h; ++y) BlendRow(target.Row(y), source.Row(y), n, keep, take);
}

void RotateIntoScalar(Bitmap& target, const Bitmap& source, int32_t cx, int32_t cy, double angle) {
  const int32_t w = std::min(target.Width(), source.Width());
  const int32_t h = std::min(target.Height(), source.Height());
  if (w <= 0 || h <= 0 || !std::isfinite(angle)) return;
  const long double a = angle;
  const long double c = std::cos(a), s = std::sin(a);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = target.Row(y);
    for (int32_t x = 0; x < w; ++x) {
      int64_t sx, sy;
      MapExact(x, y, cx, cy, c, s, sx, sy);
      if (sx >= 0 && sx < w && sy >= 0 && sy < h)
        CopyPixel(row + static_cast<size_t>(x) * 3,
                  source.Row(static_cast<int32_t>(sy)) + static_cast<size_t>(sx) * 3);
    }
  }
}

void RotateInto(Bitmap& target, const Bitmap& source, int32_t cx, int32_t cy, double angle) {
#if defined(__SSE2__)
  const int32_t w = std::min(target.Width(), source.Width());
  const int32_t h = std::min(target.Height(), source.Height());
  if (w <= 0 || h <= 0 || !std::isfinite(angle)) return;
  const long double a = angle;
  const long double c = std::cos(a), s = std::sin(a);
  // Double precision decides every pixel whose products are not within a
  // hair of a rounding tie (double's error here is below 1e-9 for any
  // coordinate a bitmap can have); the few near a tie are recomputed in
  // extended precision, so the result is the extended-precision mapping.
  const double cd = static_cast<double>(c), sd = static_cast<double>(s);
  constexpr double kTieMargin = 1e-6;
  constexpr double kFastRange = 1 << 30;  // beyond it, the 32-bit rounding cannot be used
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = target.Row(y);
    const double v = static_cast<double>(y) - cy;
    const double vs = v * sd, vc = v * cd;
    for (int32_t x = 0; x < w; ++x) {
      const double u = static_cast<double>(x) - cx;
      const double fx = u * cd - vs, fy = u * sd + vc;
      int64_t sx, sy;
      if (std::fabs(fx) < kFastRange && std::fabs(fy) < kFastRange) {
        const int32_t ix = _mm_cvtsd_si32(_mm_set_sd(fx));  // ties to even
        const int32_t iy = _mm_cvtsd_si32(_mm_set_sd(fy));
        if (std::fabs(std::fabs(fx - ix) - 0.5) < kTieMargin ||
            std::fabs(std::fabs(fy - iy) - 0.5) < kTieMargin) {
          MapExact(x, y, cx, cy, c, s, sx, sy);
        } else {
          sx = static_cast<int64_t>(cx) + ix;
          sy = static_cast<int64_t>(cy) + iy;
        }
      } else {
        MapExact(x, y, cx, cy, c, s, sx, sy);
      }
      if (sx >= 0 && sx < w && sy >= 0 && sy < h)
        CopyPixel(row + static_cast<size_t>(x) * 3,
                  source.Row(static_cast<int32_t>(sy)) + static_cast<size_t>(sx) * 3);
    }
  }
#else
  RotateIntoScalar(target, source, cx, cy, angle);
#endif
}

}  // namespace orbel
