#include "raster/pixel_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/avx2.h"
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

// One row: t[i] = a[i] * keep / 100 + b[i] * take / 100. t may be a or b:
// every path reads a byte before it writes it.
using BlendRowFn = void (*)(uint8_t* t, const uint8_t* a, const uint8_t* b, size_t n, uint32_t keep,
                            uint32_t take);

void BlendRowPlain(uint8_t* t, const uint8_t* a, const uint8_t* b, size_t n, uint32_t keep,
                   uint32_t take) {
  for (size_t i = 0; i < n; ++i) t[i] = BlendByte(a[i], b[i], keep, take);
}

#if defined(ORBEL_SSE2_PATHS)
// (x * share) / 100 in each 16-bit lane: mulhi gives (x * 5243) >> 16, and
// three more bits make the >> 19.
ORBEL_TARGET_SSE2 inline __m128i ShareOf(__m128i x, __m128i share, __m128i mul) {
  return _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(x, share), mul), kDiv100Shift - 16);
}

ORBEL_TARGET_SSE2 void BlendRowSse2(uint8_t* t, const uint8_t* a, const uint8_t* b, size_t n,
                                    uint32_t keep, uint32_t take) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i vKeep = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i vTake = _mm_set1_epi16(static_cast<short>(take));
  const __m128i vMul = _mm_set1_epi16(static_cast<short>(kDiv100Mul));
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i lo = _mm_add_epi16(ShareOf(_mm_unpacklo_epi8(av, zero), vKeep, vMul),
                                     ShareOf(_mm_unpacklo_epi8(bv, zero), vTake, vMul));
    const __m128i hi = _mm_add_epi16(ShareOf(_mm_unpackhi_epi8(av, zero), vKeep, vMul),
                                     ShareOf(_mm_unpackhi_epi8(bv, zero), vTake, vMul));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(t + i), _mm_packus_epi16(lo, hi));
  }
  BlendRowPlain(t + i, a + i, b + i, n - i, keep, take);
}
#endif

#if defined(ORBEL_AVX2_PATHS)
ORBEL_TARGET_AVX2 inline __m256i ShareOf256(__m256i x, __m256i share, __m256i mul) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(x, share), mul),
                           kDiv100Shift - 16);
}

// The SSE2 arithmetic on 32 bytes at a time. Unpacking and packing both
// work within each 16-byte half, so the bytes come back in their order.
ORBEL_TARGET_AVX2 void BlendRowAvx2(uint8_t* t, const uint8_t* a, const uint8_t* b, size_t n,
                                    uint32_t keep, uint32_t take) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i vKeep = _mm256_set1_epi16(static_cast<short>(keep));
  const __m256i vTake = _mm256_set1_epi16(static_cast<short>(take));
  const __m256i vMul = _mm256_set1_epi16(static_cast<short>(kDiv100Mul));
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i av = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i bv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    const __m256i lo = _mm256_add_epi16(ShareOf256(_mm256_unpacklo_epi8(av, zero), vKeep, vMul),
                                        ShareOf256(_mm256_unpacklo_epi8(bv, zero), vTake, vMul));
    const __m256i hi = _mm256_add_epi16(ShareOf256(_mm256_unpackhi_epi8(av, zero), vKeep, vMul),
                                        ShareOf256(_mm256_unpackhi_epi8(bv, zero), vTake, vMul));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + i), _mm256_packus_epi16(lo, hi));
  }
  BlendRowPlain(t + i, a + i, b + i, n - i, keep, take);
}
#endif

bool Available(PixelPath path) {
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
  return false;
}

BlendRowFn BlendRowFor(PixelPath path) {
  if (!Available(path)) return BlendRowPlain;
  switch (path) {
#if defined(ORBEL_AVX2_PATHS)
    case PixelPath::Avx2: return BlendRowAvx2;
#endif
#if defined(ORBEL_SSE2_PATHS)
    case PixelPath::Sse2: return BlendRowSse2;
#endif
    default: return BlendRowPlain;
  }
}

// The best path this processor has.
PixelPath BestPath() {
  static const PixelPath best = Available(PixelPath::Avx2)   ? PixelPath::Avx2
                                : Available(PixelPath::Sse2) ? PixelPath::Sse2
                                                             : PixelPath::Plain;
  return best;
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

inline void CopyPixel(uint8_t* d, const uint8_t* s) { std::memcpy(d, s, 3); }

}  // namespace

bool PixelPathAvailable(PixelPath path) { return Available(path); }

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
  const BlendRowFn row = BlendRowFor(BestPath());
  for (int32_t y = 0; y < h; ++y) row(target.Row(y), target.Row(y), source.Row(y), n, keep, take);
}

void BlendBitmapsInto(Bitmap& target, const Bitmap& from, const Bitmap& to, int32_t percent,
                      PixelPath path) {
  percent = std::clamp(percent, 0, 100);
  const int32_t w = std::min({target.Width(), from.Width(), to.Width()});
  const int32_t h = std::min({target.Height(), from.Height(), to.Height()});
  if (w <= 0 || h <= 0) return;
  const uint32_t take = static_cast<uint32_t>(percent), keep = 100 - take;
  const size_t n = static_cast<size_t>(w) * 3;
  const BlendRowFn row = BlendRowFor(path);
  for (int32_t y = 0; y < h; ++y) row(target.Row(y), from.Row(y), to.Row(y), n, keep, take);
}

void BlendBitmapsInto(Bitmap& target, const Bitmap& from, const Bitmap& to, int32_t percent) {
  BlendBitmapsInto(target, from, to, percent, BestPath());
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
// The tiles of the frame walk (see RotateInto); the width divides
// kAnchorEvery.
constexpr int32_t kTileW = 64, kTileH = 64;
static_assert(kAnchorEvery % kTileW == 0);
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

  // The frame is walked in tiles of kTileW x kTileH: along one frame row the
  // source positions run slanted across as many picture rows as the row is
  // long, each in another page, while a tile's source reads stay within a
  // small patch that the caches and the page table keep. A band of kTileH
  // rows is planned first: each row's clipped columns and its anchors at
  // every multiple of kAnchorEvery. A tile never straddles an anchor, and
  // the position at column x is its anchor plus whole steps, so the walk
  // gives the very positions a row-by-row walk would.
  const int32_t anchors = (w + kAnchorEvery - 1) / kAnchorEvery;
  struct RowPlan {
    int32_t Lo, Hi;
  };
  std::vector<RowPlan> plan(kTileH);
  std::vector<uint64_t> anchorX(static_cast<size_t>(kTileH) * anchors);
  std::vector<uint64_t> anchorY(anchorX.size());

  for (int32_t band = 0; band < h; band += kTileH) {
    const int32_t rows = std::min(kTileH, h - band);
    int32_t bandLo = w, bandHi = 0;
    for (int32_t r = 0; r < rows; ++r) {
      const int32_t y = band + r;
      // fx(x) = (x - cx) c - v s and fy(x) = (x - cx) s + v c, both linear in x.
      const double v = static_cast<double>(y) - cy;
      int32_t lo = 0, hi = w;
      ClipAxis(-cx * cd - v * sd, cd, fxLow, fxHigh, w, lo, hi);
      ClipAxis(-cx * sd + v * cd, sd, fyLow, fyHigh, w, lo, hi);
      if (lo >= hi) lo = hi = 0;
      plan[static_cast<size_t>(r)] = {lo, hi};
      if (lo >= hi) continue;
      bandLo = std::min(bandLo, lo);
      bandHi = std::max(bandHi, hi);
      const long double vl = static_cast<long double>(y) - cy;
      const long double vs = vl * s, vc = vl * c;
      for (int32_t k = lo / kAnchorEvery; k * kAnchorEvery < hi; ++k) {
        const long double u = static_cast<long double>(k) * kAnchorEvery - cx;
        // Stepped positions carry one half already, so the whole part is the
        // rounded coordinate and the fraction tells how near a tie it is.
        const size_t at = static_cast<size_t>(r) * anchors + k;
        anchorX[at] = static_cast<uint64_t>(ToFixed(u * c - vs)) + kHalf;
        anchorY[at] = static_cast<uint64_t>(ToFixed(u * s + vc)) + kHalf;
      }
    }
    for (int32_t tile = bandLo / kTileW * kTileW; tile < bandHi; tile += kTileW) {
      const int32_t k = tile / kAnchorEvery;
      for (int32_t r = 0; r < rows; ++r) {
        const RowPlan& p = plan[static_cast<size_t>(r)];
        const int32_t from = std::max(p.Lo, tile), to = std::min(p.Hi, tile + kTileW);
        if (from >= to) continue;
        const int32_t y = band + r;
        uint8_t* row = target.Row(y);
        const size_t at = static_cast<size_t>(r) * anchors + k;
        const uint64_t steps = static_cast<uint64_t>(from - k * kAnchorEvery);
        uint64_t fx = anchorX[at] + steps * static_cast<uint64_t>(cStep);
        uint64_t fy = anchorY[at] + steps * static_cast<uint64_t>(sStep);
        for (int32_t x = from; x < to;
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
}

}  // namespace orbel
