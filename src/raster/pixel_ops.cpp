#include "raster/pixel_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/sse2.h"

namespace orbel {

namespace {

// x / 100 for 0 <= x <= 25500, as (x * 5243) >> 19: exact over that range
// (the test checks every value), and cheap in 16-bit vector lanes.
constexpr uint32_t kDiv100Mul = 5243;
constexpr int kDiv100Shift = 19;

inline uint8_t BlendByte(uint8_t t, uint8_t s, uint32_t keep, uint32_t take) {
  return static_cast<uint8_t>((t * keep) / 100 + (s * take) / 100);
}

void BlendRowScalar(uint8_t* t, const uint8_t* s, size_t n, uint32_t keep, uint32_t take) {
  for (size_t i = 0; i < n; ++i) t[i] = BlendByte(t[i], s[i], keep, take);
}

#if defined(ORBEL_SSE2_PATHS)
// (x * share) / 100 in each 16-bit lane: mulhi gives (x * 5243) >> 16, and
// three more bits make the >> 19.
ORBEL_TARGET_SSE2 inline __m128i ShareOf(__m128i x, __m128i share, __m128i mul) {
  return _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(x, share), mul), kDiv100Shift - 16);
}

ORBEL_TARGET_SSE2 void BlendRowSse2(uint8_t* t, const uint8_t* s, size_t n, uint32_t keep,
                                    uint32_t take) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i vKeep = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i vTake = _mm_set1_epi16(static_cast<short>(take));
  const __m128i vMul = _mm_set1_epi16(static_cast<short>(kDiv100Mul));
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i tv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i lo = _mm_add_epi16(ShareOf(_mm_unpacklo_epi8(tv, zero), vKeep, vMul),
                                     ShareOf(_mm_unpacklo_epi8(sv, zero), vTake, vMul));
    const __m128i hi = _mm_add_epi16(ShareOf(_mm_unpackhi_epi8(tv, zero), vKeep, vMul),
                                     ShareOf(_mm_unpackhi_epi8(sv, zero), vTake, vMul));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(t + i), _mm_packus_epi16(lo, hi));
  }
  BlendRowScalar(t + i, s + i, n - i, keep, take);
}
#endif

void BlendRow(uint8_t* t, const uint8_t* s, size_t n, uint32_t keep, uint32_t take) {
#if defined(ORBEL_SSE2_PATHS)
  if (HasSse2()) {
    BlendRowSse2(t, s, n, keep, take);
    return;
  }
#endif
  BlendRowScalar(t, s, n, keep, take);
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
    for (size_t i = 0; i < static_cast<size_t>(w) * 3; ++i)
      t[i] = BlendByte(t[i], s[i], keep, take);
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

namespace {

// The rotation's fast form steps each row's source position in 32.32 fixed
// point: one addition per coordinate and pixel instead of two products and a
// rounding. The position is anchored afresh from the extended-precision
// mapping every kAnchorEvery columns, which bounds the drift of the stepping
// (at most half a unit per step plus the anchor's rounding) far below
// kTieMargin. A pixel whose stepped position comes within kTieMargin of a
// rounding tie is mapped again exactly, so the result is the exact mapping.
constexpr int kFracBits = 32;
constexpr long double kOne = 4294967296.0L;  // 1 << kFracBits
constexpr uint32_t kHalf = uint32_t{1} << (kFracBits - 1);
constexpr int32_t kAnchorEvery = 1024;
constexpr uint32_t kTieMargin = uint32_t{1} << 12;  // 2^-20 of a pixel
// Positions in the stepped range stay below this in magnitude, so they fit
// the fixed-point form with room to spare.
constexpr double kFixedRange = double(1 << 29);

inline int64_t ToFixed(long double v) { return static_cast<int64_t>(std::nearbyint(v * kOne)); }

// Columns [lo, hi) of a row where a + b x may lie within [low, high]. Two
// pixels of slack on each side cover every rounding of the computation; the
// exact test is made per pixel inside.
void ClipAxis(double a, double b, double low, double high, int32_t w, int32_t& lo, int32_t& hi) {
  if (std::fabs(b) < 1e-9) {
    // Practically constant along the row (the drift is below a pixel over
    // any row a bitmap can have, and the slack covers it).
    if (a < low - 2 || a > high + 2) lo = hi = 0;
    return;
  }
  double x0 = (low - a) / b, x1 = (high - a) / b;
  if (x0 > x1) std::swap(x0, x1);
  x0 = std::max(x0 - 2, -1.0);
  x1 = std::min(x1 + 2, static_cast<double>(w) + 1);
  if (x1 < x0) {
    lo = hi = 0;
    return;
  }
  lo = std::max(lo, static_cast<int32_t>(std::floor(x0)));
  hi = std::min(hi, static_cast<int32_t>(std::ceil(x1)) + 1);
}

// True when the fraction of a stepped position plus one half is within the
// tie margin of a whole number.
inline bool NearTie(uint64_t stepped) {
  return static_cast<uint32_t>(static_cast<uint32_t>(stepped) + kTieMargin) < 2 * kTieMargin;
}

}  // namespace

void RotateInto(Bitmap& target, const Bitmap& source, int32_t cx, int32_t cy, double angle) {
  const int32_t w = std::min(target.Width(), source.Width());
  const int32_t h = std::min(target.Height(), source.Height());
  if (w <= 0 || h <= 0 || !std::isfinite(angle)) return;
  // A pivot absurdly far away would leave the fixed-point range; the plain
  // form handles it (no such pivot is ever used by a transition).
  if (std::fabs(static_cast<double>(cx)) + w + 4 >= kFixedRange ||
      std::fabs(static_cast<double>(cy)) + h + 4 >= kFixedRange) {
    RotateIntoScalar(target, source, cx, cy, angle);
    return;
  }
  const long double a = angle;
  const long double c = std::cos(a), s = std::sin(a);
  const double cd = static_cast<double>(c), sd = static_cast<double>(s);
  const int64_t cStep = ToFixed(c), sStep = ToFixed(s);
  const size_t stride = source.Stride();
  const uint8_t* const srcData = source.Data();
  // sx = cx + round(fx) lies in [0, w) only when fx lies in [-cx - 0.5, w - cx - 0.5].
  const double fxLow = -static_cast<double>(cx) - 0.5, fxHigh = w - static_cast<double>(cx) - 0.5;
  const double fyLow = -static_cast<double>(cy) - 0.5, fyHigh = h - static_cast<double>(cy) - 0.5;

  for (int32_t y = 0; y < h; ++y) {
    // fx(x) = (x - cx) c - v s and fy(x) = (x - cx) s + v c, both linear in x.
    const double v = static_cast<double>(y) - cy;
    int32_t lo = 0, hi = w;
    ClipAxis(-cx * cd - v * sd, cd, fxLow, fxHigh, w, lo, hi);
    ClipAxis(-cx * sd + v * cd, sd, fyLow, fyHigh, w, lo, hi);
    if (lo >= hi) continue;

    uint8_t* row = target.Row(y);
    const long double vl = static_cast<long double>(y) - cy;
    const long double vs = vl * s, vc = vl * c;
    for (int32_t chunk = lo; chunk < hi; chunk += kAnchorEvery) {
      const int32_t end = std::min(hi, chunk + kAnchorEvery);
      const long double u = static_cast<long double>(chunk) - cx;
      // Stepped positions carry one half already, so the whole part is the
      // rounded coordinate and the fraction tells how near a tie it is.
      uint64_t fx = static_cast<uint64_t>(ToFixed(u * c - vs)) + kHalf;
      uint64_t fy = static_cast<uint64_t>(ToFixed(u * s + vc)) + kHalf;
      for (int32_t x = chunk; x < end;
           ++x, fx += static_cast<uint64_t>(cStep), fy += static_cast<uint64_t>(sStep)) {
        int64_t sx, sy;
        if (NearTie(fx) || NearTie(fy)) [[unlikely]] {
          MapExact(x, y, cx, cy, c, s, sx, sy);
        } else {
          sx = cx + (static_cast<int64_t>(fx) >> kFracBits);
          sy = cy + (static_cast<int64_t>(fy) >> kFracBits);
        }
        if (static_cast<uint64_t>(sx) < static_cast<uint64_t>(w) &&
            static_cast<uint64_t>(sy) < static_cast<uint64_t>(h))
          CopyPixel(row + static_cast<size_t>(x) * 3,
                    srcData + static_cast<size_t>(sy) * stride + static_cast<size_t>(sx) * 3);
      }
    }
  }
}

}  // namespace orbel
