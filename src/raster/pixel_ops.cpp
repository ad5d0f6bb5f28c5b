#include "raster/pixel_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/avx2.h"
#include "base/sse2.h"
#include "raster/blit.h"
#include "raster/nearest_even.h"

namespace orbel {

namespace {

inline uint8_t BlendByte(uint8_t t, uint8_t s, uint32_t keep, uint32_t take) {
  return static_cast<uint8_t>((t * keep) / 100 + (s * take) / 100);
}

// How a row's bytes are written: straight through the caches, or (for
// frames far larger than them) with streaming stores, which spare reading
// each line of the frame in before it is overwritten.
enum class Store { Cached, Streaming };

// One row: t[i] = a[i] * keep / 100 + b[i] * take / 100. t may be a or b:
// every path reads a byte before it writes it.
using BlendRowFn = void (*)(uint8_t* t, const uint8_t* a, const uint8_t* b, size_t n, uint32_t keep,
                            uint32_t take, Store store);

void BlendRowPlain(uint8_t* t, const uint8_t* a, const uint8_t* b, size_t n, uint32_t keep,
                   uint32_t take, Store) {
  for (size_t i = 0; i < n; ++i) t[i] = BlendByte(a[i], b[i], keep, take);
}

// The vector paths take x * share / 100 (truncated) for a byte x and a share
// below 100 as the high half of x * ShareFactor(share): with the factor
// rounded up, x * factor / 2^16 exceeds x * share / 100 by less than
// 255 / 2^16, while the fraction of x * share / 100 is a whole number of
// hundredths, at most 99/100; so both truncate alike (the test checks every
// byte and share). A share of 100 has no 16-bit factor: the row is a copy.
inline uint16_t ShareFactor(uint32_t share) {
  return static_cast<uint16_t>((share * 65536 + 99) / 100);
}

// The row a share of 100 makes: a plain copy of one input.
inline bool WholeShare(uint8_t* t, const uint8_t* a, const uint8_t* b, size_t n, uint32_t keep) {
  if (keep != 0 && keep != 100) return false;
  const uint8_t* from = keep == 100 ? a : b;
  if (from != t) std::memmove(t, from, n);
  return true;
}

#if defined(ORBEL_SSE2_PATHS)
// Orders the streaming stores before any later store (and so before the
// frame is read).
ORBEL_TARGET_SSE2 void StreamingFence() { _mm_sfence(); }

// The head of a row up to the first alignment boundary of t, in plain code, so
// that streaming stores can follow; returns how many bytes it did.
inline size_t AlignHead(uint8_t* t, const uint8_t* a, const uint8_t* b, size_t n, uint32_t keep,
                        uint32_t take, size_t alignment) {
  const size_t head =
      std::min(n, (alignment - reinterpret_cast<uintptr_t>(t) % alignment) % alignment);
  BlendRowPlain(t, a, b, head, keep, take, Store::Cached);
  return head;
}

ORBEL_TARGET_SSE2 void BlendRowSse2(uint8_t* t, const uint8_t* a, const uint8_t* b, size_t n,
                                    uint32_t keep, uint32_t take, Store store) {
  if (WholeShare(t, a, b, n, keep)) return;
  const __m128i zero = _mm_setzero_si128();
  const __m128i vKeep = _mm_set1_epi16(static_cast<short>(ShareFactor(keep)));
  const __m128i vTake = _mm_set1_epi16(static_cast<short>(ShareFactor(take)));
  const bool streaming = store == Store::Streaming;
  size_t i = streaming ? AlignHead(t, a, b, n, keep, take, 16) : 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i lo = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(av, zero), vKeep),
                                     _mm_mulhi_epu16(_mm_unpacklo_epi8(bv, zero), vTake));
    const __m128i hi = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(av, zero), vKeep),
                                     _mm_mulhi_epu16(_mm_unpackhi_epi8(bv, zero), vTake));
    const __m128i out = _mm_packus_epi16(lo, hi);
    if (streaming)
      _mm_stream_si128(reinterpret_cast<__m128i*>(t + i), out);
    else
      _mm_storeu_si128(reinterpret_cast<__m128i*>(t + i), out);
  }
  BlendRowPlain(t + i, a + i, b + i, n - i, keep, take, Store::Cached);
}
#endif

#if defined(ORBEL_AVX2_PATHS)
// The SSE2 arithmetic on 32 bytes at a time. Unpacking and packing both
// work within each 16-byte half, so the bytes come back in their order.
ORBEL_TARGET_AVX2 void BlendRowAvx2(uint8_t* t, const uint8_t* a, const uint8_t* b, size_t n,
                                    uint32_t keep, uint32_t take, Store store) {
  if (WholeShare(t, a, b, n, keep)) return;
  const __m256i zero = _mm256_setzero_si256();
  const __m256i vKeep = _mm256_set1_epi16(static_cast<short>(ShareFactor(keep)));
  const __m256i vTake = _mm256_set1_epi16(static_cast<short>(ShareFactor(take)));
  const bool streaming = store == Store::Streaming;
  size_t i = streaming ? AlignHead(t, a, b, n, keep, take, 32) : 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i av = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i bv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    const __m256i lo = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(av, zero), vKeep),
                                        _mm256_mulhi_epu16(_mm256_unpacklo_epi8(bv, zero), vTake));
    const __m256i hi = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(av, zero), vKeep),
                                        _mm256_mulhi_epu16(_mm256_unpackhi_epi8(bv, zero), vTake));
    const __m256i out = _mm256_packus_epi16(lo, hi);
    if (streaming)
      _mm256_stream_si256(reinterpret_cast<__m256i*>(t + i), out);
    else
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + i), out);
  }
  BlendRowPlain(t + i, a + i, b + i, n - i, keep, take, Store::Cached);
}
#endif

// Frames of at least this many bytes are written with streaming stores:
// with the two pictures read beside them they are far larger than the
// caches, and reading each line of the frame in before overwriting it would
// be a fourth stream of memory traffic. Smaller frames stay in the caches,
// where the ordinary stores are faster (and the frame is read again soon).
constexpr size_t kStreamingBytes = size_t{16} << 20;

// Runs row over the h rows of the three bitmaps, then orders the streaming
// stores before whatever reads the frame next.
void BlendRows(BlendRowFn row, Bitmap& target, const Bitmap& from, const Bitmap& to, int32_t h,
               size_t n, uint32_t keep, uint32_t take) {
  const Store store = row != BlendRowPlain && n * static_cast<size_t>(h) >= kStreamingBytes
                          ? Store::Streaming
                          : Store::Cached;
  for (int32_t y = 0; y < h; ++y) row(target.Row(y), from.Row(y), to.Row(y), n, keep, take, store);
#if defined(ORBEL_SSE2_PATHS)
  if (store == Store::Streaming) StreamingFence();
#endif
}

BlendRowFn BlendRowFor(PixelPath path) {
  if (!PixelPathAvailable(path)) return BlendRowPlain;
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
  BlendRows(BlendRowFor(BestPixelPath()), target, target, source, h, n, keep, take);
}

void BlendBitmapsInto(Bitmap& target, const Bitmap& from, const Bitmap& to, int32_t percent,
                      PixelPath path) {
  percent = std::clamp(percent, 0, 100);
  const int32_t w = std::min({target.Width(), from.Width(), to.Width()});
  const int32_t h = std::min({target.Height(), from.Height(), to.Height()});
  if (w <= 0 || h <= 0) return;
  const uint32_t take = static_cast<uint32_t>(percent), keep = 100 - take;
  const size_t n = static_cast<size_t>(w) * 3;
  BlendRows(BlendRowFor(path), target, from, to, h, n, keep, take);
}

void BlendBitmapsInto(Bitmap& target, const Bitmap& from, const Bitmap& to, int32_t percent) {
  BlendBitmapsInto(target, from, to, percent, BestPixelPath());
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
// The tiles of the frame walk (see RotateFast); the width divides
// kAnchorEvery.
constexpr int32_t kTileW = 64, kTileH = 64;
static_assert(kAnchorEvery % kTileW == 0);
// The next tile's source reads are prefetched at one pixel in this many.
constexpr int32_t kPrefetchEvery = 8;
// The vector form's 24-bit fractions hold 64 steps with room to spare.
static_assert(kTileW <= 64);
constexpr uint32_t kTieMargin = uint32_t{1} << 12;  // 2^-20 of a pixel
// Positions in the stepped range stay below this in magnitude, so they fit
// the fixed-point form with room to spare.
constexpr double kFixedRange = double(1 << 29);

inline int64_t ToFixed(long double v) { return NearestEven(v * kOne); }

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

#if defined(ORBEL_AVX2_PATHS)
// The vector form of a run: eight pixels a step, the source positions held
// relative to the first pixel's whole part with 24 fraction bits in 32-bit
// lanes. Over at most kTileW steps their truncation moves them less than
// 65 units of 2^-24 from the 32.32 stepped positions, so where a lane lies at
// least kTieMargin24 from a whole number both round alike, and that is the
// exact mapping (the 32.32 position then lies far outside kTieMargin too).
// The pixels are gathered as 32-bit words (every pixel of the run is inside
// the picture; the caller keeps rows that may read the picture's last pixel
// away from here) and stored as exactly 24 bytes. Returns how many pixels
// it moved: a multiple of eight, stopping before a block with a lane next to
// a tie, which the caller moves exactly.
constexpr int32_t kTieMargin24 = 1 << 8;  // 2^-16 of a pixel

ORBEL_TARGET_AVX2 int32_t RotateBlocksAvx2(uint8_t* d, const uint8_t* src, size_t stride,
                                           uint64_t fx, uint64_t fy, uint64_t cStep, uint64_t sStep,
                                           int32_t n) {
  const int64_t x0 = static_cast<int64_t>(fx) >> kFracBits;
  const int64_t y0 = static_cast<int64_t>(fy) >> kFracBits;
  const uint8_t* base = src + static_cast<ptrdiff_t>(y0) * static_cast<ptrdiff_t>(stride) +
                        static_cast<ptrdiff_t>(x0) * 3;
  const int32_t c24 = static_cast<int32_t>(static_cast<int64_t>(cStep) >> 8);
  const int32_t s24 = static_cast<int32_t>(static_cast<int64_t>(sStep) >> 8);
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i rx =
      _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(fx) >> 8)),
                       _mm256_mullo_epi32(lane, _mm256_set1_epi32(c24)));
  __m256i ry =
      _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(fy) >> 8)),
                       _mm256_mullo_epi32(lane, _mm256_set1_epi32(s24)));
  const __m256i stepX = _mm256_set1_epi32(8 * c24), stepY = _mm256_set1_epi32(8 * s24);
  const __m256i margin = _mm256_set1_epi32(kTieMargin24);
  const __m256i twice = _mm256_set1_epi32(2 * kTieMargin24);
  const __m256i fraction = _mm256_set1_epi32(0xFFFFFF);
  const __m256i rowBytes = _mm256_set1_epi32(static_cast<int32_t>(stride));
  // Each 16-byte half: the three colour bytes of its four words first; then
  // the two halves' twelve bytes side by side.
  const __m256i pick = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0,
                                        1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m256i order = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
  const __m256i lane3 = _mm256_setr_epi32(0, 3, 6, 9, 12, 15, 18, 21);
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i tx = _mm256_and_si256(_mm256_add_epi32(rx, margin), fraction);
    const __m256i ty = _mm256_and_si256(_mm256_add_epi32(ry, margin), fraction);
    const __m256i near =
        _mm256_or_si256(_mm256_cmpgt_epi32(twice, tx), _mm256_cmpgt_epi32(twice, ty));
    if (!_mm256_testz_si256(near, near)) break;
    const __m256i ix = _mm256_srai_epi32(rx, 24), iy = _mm256_srai_epi32(ry, 24);
    const __m256i offset = _mm256_add_epi32(_mm256_mullo_epi32(iy, rowBytes),
                                            _mm256_add_epi32(ix, _mm256_add_epi32(ix, ix)));
    uint8_t* out = d + static_cast<size_t>(i) * 3;
    // Near the ends of the turn most blocks show eight neighbours of one
    // picture row: those are moved as their 24 bytes, without the gather.
    const __m256i first = _mm256_broadcastd_epi32(_mm256_castsi256_si128(offset));
    const __m256i row = _mm256_cmpeq_epi32(offset, _mm256_add_epi32(first, lane3));
    if (_mm256_movemask_epi8(row) == -1) {
      const uint8_t* from = base + _mm_cvtsi128_si32(_mm256_castsi256_si128(offset));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16),
                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + 16)));
    } else {
      const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), offset, 1);
      const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(words, pick), order);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(packed, 1));
    }
    rx = _mm256_add_epi32(rx, stepX);
    ry = _mm256_add_epi32(ry, stepY);
  }
  return i;
}
#endif

// The rotation's fast form (see the constants above for the stepping). On
// top of the stepping it leans on one property of the mapping: along a
// frame row both source coordinates are monotone in x (a linear function,
// rounded), so the pixels whose source lies inside the picture form one
// run. Each row's run is found exactly at its two ends, and inside it no
// pixel is tested against the picture's bounds. Pixels are moved four bytes
// at a time (three of the pixel and the first of the next, which the walk
// writes later anyway); the last pixel of a run, and every pixel of a row
// that may read the picture's very last pixel, move three bytes. With old
// given (same size as target and source), the pixels outside the runs are
// copied from it, so the frame is made in one pass.
void RotateFast(Bitmap& target, const Bitmap& source, const Bitmap* old, int32_t cx, int32_t cy,
                double angle, [[maybe_unused]] PixelPath path) {
  const int32_t w = std::min(target.Width(), source.Width());
  const int32_t h = std::min(target.Height(), source.Height());
  const long double a = angle;
  const long double c = std::cos(a), s = std::sin(a);
  const double cd = static_cast<double>(c), sd = static_cast<double>(s);
  const uint64_t cStep = static_cast<uint64_t>(ToFixed(c));
  const uint64_t sStep = static_cast<uint64_t>(ToFixed(s));
  const size_t stride = source.Stride();
  const uint8_t* const srcData = source.Data();
  // sx = cx + round(fx) lies in [0, w) only when fx lies in [-cx - 0.5, w - cx - 0.5].
  const double fxLow = -static_cast<double>(cx) - 0.5, fxHigh = w - static_cast<double>(cx) - 0.5;
  const double fyLow = -static_cast<double>(cy) - 0.5, fyHigh = h - static_cast<double>(cy) - 0.5;
  // The pivot is added into the anchors, so the whole part of a stepped
  // position is the source coordinate itself.
  const uint64_t pivotX = static_cast<uint64_t>(static_cast<int64_t>(cx)) << kFracBits;
  const uint64_t pivotY = static_cast<uint64_t>(static_cast<int64_t>(cy)) << kFracBits;

  // The frame is walked in tiles of kTileW x kTileH: along one frame row the
  // source positions run slanted across as many picture rows as the row is
  // long, each in another page, while a tile's source reads stay within a
  // small patch that the caches and the page table keep. A band of kTileH
  // rows is planned first: each row's run and its anchors at every multiple
  // of kAnchorEvery. A tile never straddles an anchor, and the position at
  // column x is its anchor plus whole steps, so the walk gives the very
  // positions a row-by-row walk would.
  const int32_t anchors = (w + kAnchorEvery - 1) / kAnchorEvery;
  struct RowPlan {
    int32_t Lo, Hi;  // the run [Lo, Hi) of pixels shown from the picture
    bool Careful;    // may read the picture's last pixel: three-byte moves only
  };
  std::vector<RowPlan> plan(kTileH);
  std::vector<uint64_t> anchorX(static_cast<size_t>(kTileH) * anchors);
  std::vector<uint64_t> anchorY(anchorX.size());

  // The source coordinates of frame pixel (x, y) at stepped position (fx,
  // fy): its whole part, or the exact mapping next to a rounding tie.
  const auto sourceAt = [&](int32_t y, int32_t x, uint64_t fx, uint64_t fy, int64_t& sx,
                            int64_t& sy) {
    if (NearTie(fx) || NearTie(fy)) [[unlikely]] {
      MapExact(x, y, cx, cy, c, s, sx, sy);
    } else {
      sx = static_cast<int64_t>(fx) >> kFracBits;
      sy = static_cast<int64_t>(fy) >> kFracBits;
    }
  };
  const auto positionAt = [&](int32_t r, int32_t y, int32_t x, int64_t& sx, int64_t& sy) {
    const int32_t k = x / kAnchorEvery;
    const size_t at = static_cast<size_t>(r) * anchors + k;
    const uint64_t steps = static_cast<uint64_t>(x - k * kAnchorEvery);
    sourceAt(y, x, anchorX[at] + steps * cStep, anchorY[at] + steps * sStep, sx, sy);
  };
  const auto inside = [&](int64_t sx, int64_t sy) {
    return static_cast<uint64_t>(sx) < static_cast<uint64_t>(w) &&
           static_cast<uint64_t>(sy) < static_cast<uint64_t>(h);
  };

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
      RowPlan p{0, 0, false};
      if (lo < hi) {
        const long double vl = static_cast<long double>(y) - cy;
        const long double vs = vl * s, vc = vl * c;
        for (int32_t k = lo / kAnchorEvery; k * kAnchorEvery < hi; ++k) {
          const long double u = static_cast<long double>(k) * kAnchorEvery - cx;
          // Stepped positions carry one half already, so the whole part is
          // the rounded coordinate and the fraction tells how near a tie it
          // is.
          const size_t at = static_cast<size_t>(r) * anchors + k;
          anchorX[at] = static_cast<uint64_t>(ToFixed(u * c - vs)) + kHalf + pivotX;
          anchorY[at] = static_cast<uint64_t>(ToFixed(u * s + vc)) + kHalf + pivotY;
        }
        // The clip is a few pixels generous; the run's true ends lie just
        // inside it.
        int64_t sx = 0, sy = 0, ex = 0, ey = 0;
        int32_t from = lo, to = hi;
        while (from < to) {
          positionAt(r, y, from, sx, sy);
          if (inside(sx, sy)) break;
          ++from;
        }
        while (to > from) {
          positionAt(r, y, to - 1, ex, ey);
          if (inside(ex, ey)) break;
          --to;
        }
        if (from < to) {
          p = {from, to, std::max(sx, ex) == w - 1 && std::max(sy, ey) == h - 1};
          bandLo = std::min(bandLo, from);
          bandHi = std::max(bandHi, to);
        }
      }
      plan[static_cast<size_t>(r)] = p;
      if (old) {
        uint8_t* row = target.Row(y);
        const uint8_t* o = old->Row(y);
        std::memcpy(row, o, static_cast<size_t>(p.Lo) * 3);
        std::memcpy(row + static_cast<size_t>(p.Hi) * 3, o + static_cast<size_t>(p.Hi) * 3,
                    static_cast<size_t>(w - p.Hi) * 3);
      }
    }
    for (int32_t tile = bandLo / kTileW * kTileW; tile < bandHi; tile += kTileW) {
      const int32_t k = tile / kAnchorEvery;
      for (int32_t r = 0; r < rows; ++r) {
        const RowPlan& p = plan[static_cast<size_t>(r)];
        const int32_t from = std::max(p.Lo, tile), to = std::min(p.Hi, tile + kTileW);
        if (from >= to) continue;
        // Four-byte moves up to the run's last pixel (its fourth byte would
        // land outside the run).
        const int32_t wide = p.Careful ? from : (to == p.Hi ? to - 1 : to);
        const int32_t y = band + r;
        uint8_t* d = target.Row(y) + static_cast<size_t>(from) * 3;
        const size_t at = static_cast<size_t>(r) * anchors + k;
        const uint64_t steps = static_cast<uint64_t>(from - k * kAnchorEvery);
        uint64_t fx = anchorX[at] + steps * cStep;
        uint64_t fy = anchorY[at] + steps * sStep;
        // The next tile reads this row's next stretch of the slanted line
        // through the picture only after the whole band's rows here: too
        // late and too scattered for the processor to fetch it ahead, so
        // it is asked for now, one point every kPrefetchEvery pixels.
        for (int32_t next = tile + kTileW, j = next; j < std::min(p.Hi, next + kTileW);
             j += kPrefetchEvery) {
          const uint64_t ahead = static_cast<uint64_t>(j - from);
          const int64_t px =
              std::clamp<int64_t>(static_cast<int64_t>(fx + ahead * cStep) >> kFracBits, 0, w - 1);
          const int64_t py =
              std::clamp<int64_t>(static_cast<int64_t>(fy + ahead * sStep) >> kFracBits, 0, h - 1);
          __builtin_prefetch(
              srcData + static_cast<size_t>(py) * stride + static_cast<size_t>(px) * 3, 0, 2);
        }
        int32_t x = from;
        const auto moveWide = [&](int32_t end) {
          // On local copies: the byte stores could alias anything the
          // lambda reaches by reference, which would be reloaded each pixel.
          int32_t xi = x;
          uint8_t* di = d;
          uint64_t fxi = fx, fyi = fy;
          for (; xi < end; ++xi, di += 3, fxi += cStep, fyi += sStep) {
            int64_t sx, sy;
            sourceAt(y, xi, fxi, fyi, sx, sy);
            uint32_t pixel;
            std::memcpy(&pixel,
                        srcData + static_cast<size_t>(sy) * stride + static_cast<size_t>(sx) * 3,
                        4);
            std::memcpy(di, &pixel, 4);
          }
          x = xi, d = di, fx = fxi, fy = fyi;
        };
#if defined(ORBEL_AVX2_PATHS)
        // Its blocks store exactly their own pixels, up to the run's end.
        const int32_t vectorEnd = path == PixelPath::Avx2 && !p.Careful ? to : from;
        while (vectorEnd - x >= 8) {
          const int32_t done =
              RotateBlocksAvx2(d, srcData, stride, fx, fy, cStep, sStep, vectorEnd - x);
          x += done;
          d += static_cast<size_t>(done) * 3;
          fx += static_cast<uint64_t>(done) * cStep;
          fy += static_cast<uint64_t>(done) * sStep;
          // A block next to a rounding tie, pixel by pixel.
          if (vectorEnd - x >= 8) moveWide(std::min(x + 8, wide));
        }
#endif
        moveWide(wide);
        for (; x < to; ++x, d += 3, fx += cStep, fy += sStep) {
          int64_t sx, sy;
          sourceAt(y, x, fx, fy, sx, sy);
          CopyPixel(d, srcData + static_cast<size_t>(sy) * stride + static_cast<size_t>(sx) * 3);
        }
      }
    }
  }
}

// The rotation has no SSE2 form: without AVX2 it runs the plain stepping.
PixelPath BestRotatePath() {
  return PixelPathAvailable(PixelPath::Avx2) ? PixelPath::Avx2 : PixelPath::Plain;
}

// Whether the fast form can take a pivot: one absurdly far away would leave
// the fixed-point range (no such pivot is ever used by a transition).
bool FastPivot(int32_t cx, int32_t cy, int32_t w, int32_t h) {
  return std::fabs(static_cast<double>(cx)) + w + 4 < kFixedRange &&
         std::fabs(static_cast<double>(cy)) + h + 4 < kFixedRange;
}

}  // namespace

void RotateInto(Bitmap& target, const Bitmap& source, int32_t cx, int32_t cy, double angle) {
  const int32_t w = std::min(target.Width(), source.Width());
  const int32_t h = std::min(target.Height(), source.Height());
  if (w <= 0 || h <= 0 || !std::isfinite(angle)) return;
  if (!FastPivot(cx, cy, w, h)) {
    RotateIntoScalar(target, source, cx, cy, angle);
    return;
  }
  RotateFast(target, source, nullptr, cx, cy, angle, BestRotatePath());
}

void RotateIntoFrom(Bitmap& target, const Bitmap& old, const Bitmap& source, int32_t cx, int32_t cy,
                    double angle) {
  RotateIntoFrom(target, old, source, cx, cy, angle, BestRotatePath());
}

void RotateIntoFrom(Bitmap& target, const Bitmap& old, const Bitmap& source, int32_t cx, int32_t cy,
                    double angle, PixelPath path) {
  const Size size = target.GetSize();
  if (old.GetSize() != size || source.GetSize() != size || target.Empty() ||
      !std::isfinite(angle) || !FastPivot(cx, cy, size.Width, size.Height)) {
    DrawBitmap(target, old);
    RotateInto(target, source, cx, cy, angle);
    return;
  }
  RotateFast(target, source, &old, cx, cy, angle,
             PixelPathAvailable(path) ? path : PixelPath::Plain);
}

}  // namespace orbel
