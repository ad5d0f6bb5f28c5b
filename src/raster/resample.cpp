#include "raster/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/avx2.h"
#include "base/sse2.h"
#include "raster/pixel_path.h"

namespace orbel {
namespace {

constexpr int kWeightBits = 14;
constexpr int32_t kWeightOne = 1 << kWeightBits;

// For every destination pixel along one axis: the first source pixel it
// reads and the fixed-point weights of the consecutive source pixels, which
// sum to exactly kWeightOne. No weight is negative, so a weighted sum of
// bytes never leaves 0..255 and the passes below need no clamping.
struct AxisWeights {
  std::vector<int32_t> first;
  std::vector<int32_t> offset;  // into weights; offset[i + 1] - offset[i] taps
  std::vector<int32_t> weights;
};

AxisWeights ComputeWeights(int32_t srcLen, int32_t dstLen) {
  AxisWeights a;
  a.first.resize(static_cast<size_t>(dstLen));
  a.offset.resize(static_cast<size_t>(dstLen) + 1);
  std::vector<double> w;
  for (int32_t i = 0; i < dstLen; ++i) {
    w.clear();
    int32_t first = 0;
    if (srcLen == dstLen) {
      first = i;
      w.push_back(1.0);
    } else if (dstLen < srcLen) {
      // Box filter: the source interval this pixel covers, with partial
      // coverage at both ends.
      const double scale = static_cast<double>(srcLen) / dstLen;
      const double lo = i * scale, hi = (i + 1) * scale;
      first = static_cast<int32_t>(std::floor(lo));
      const int32_t last = std::min(srcLen - 1, static_cast<int32_t>(std::ceil(hi)) - 1);
      for (int32_t j = first; j <= last; ++j)
        w.push_back(std::min<double>(hi, j + 1) - std::max<double>(lo, j));
    } else {
      // Bilinear between the two nearest source centres.
      const double s = (i + 0.5) * srcLen / dstLen - 0.5;
      const double fl = std::floor(s);
      int32_t j0 = static_cast<int32_t>(fl);
      double f = s - fl;
      if (j0 < 0) {
        j0 = 0;
        f = 0;
      }
      if (j0 >= srcLen - 1) {
        j0 = srcLen - 1;
        f = 0;
      }
      first = j0;
      w.push_back(1.0 - f);
      if (f > 0) w.push_back(f);
    }
    double sum = 0;
    for (double v : w) sum += v;
    a.first[static_cast<size_t>(i)] = first;
    a.offset[static_cast<size_t>(i)] = static_cast<int32_t>(a.weights.size());
    // Rounding the running total rather than each weight keeps every
    // weight at or above zero and the sum exact.
    double running = 0;
    int32_t given = 0;
    for (size_t k = 0; k < w.size(); ++k) {
      running += w[k];
      const int32_t upTo = k + 1 == w.size()
                               ? kWeightOne
                               : static_cast<int32_t>(std::lround(running / sum * kWeightOne));
      a.weights.push_back(upTo - given);
      given = upTo;
    }
  }
  a.offset[static_cast<size_t>(dstLen)] = static_cast<int32_t>(a.weights.size());
  return a;
}

// The weights of every destination pixel padded to exactly `taps` taps
// (zeros after its own), its first source pixel pulled left where the padding
// would reach past the source; for the fixed-length loop below.
struct FixedWeights {
  std::vector<int32_t> first;
  std::vector<int32_t> weights;  // taps per pixel
};

FixedWeights PadWeights(const AxisWeights& a, int32_t srcLen, int32_t taps) {
  FixedWeights f;
  const size_t n = a.first.size();
  f.first.resize(n);
  f.weights.assign(n * static_cast<size_t>(taps), 0);
  for (size_t i = 0; i < n; ++i) {
    const int32_t own = a.offset[i + 1] - a.offset[i];
    const int32_t first = std::min(a.first[i], srcLen - taps);
    const int32_t shift = a.first[i] - first;
    f.first[i] = first;
    for (int32_t k = 0; k < own; ++k)
      f.weights[i * static_cast<size_t>(taps) + static_cast<size_t>(shift + k)] =
          a.weights[static_cast<size_t>(a.offset[i] + k)];
  }
  return f;
}

template <int kTaps>
void HorizontalFixed(const uint8_t* line, uint8_t* d, int32_t from, int32_t to,
                     const FixedWeights& f) {
  const int32_t* wt = f.weights.data() + static_cast<size_t>(from) * kTaps;
  d += static_cast<size_t>(from) * 3;
  for (int32_t x = from; x < to; ++x, d += 3, wt += kTaps) {
    const uint8_t* p = line + static_cast<size_t>(f.first[static_cast<size_t>(x)]) * 3;
    int32_t b = kWeightOne / 2, g = kWeightOne / 2, r = kWeightOne / 2;
    for (int k = 0; k < kTaps; ++k, p += 3) {
      b += p[0] * wt[k];
      g += p[1] * wt[k];
      r += p[2] * wt[k];
    }
    d[0] = static_cast<uint8_t>(b >> kWeightBits);
    d[1] = static_cast<uint8_t>(g >> kWeightBits);
    d[2] = static_cast<uint8_t>(r >> kWeightBits);
  }
}

void HorizontalFixedScalar(const uint8_t* line, uint8_t* d, int32_t from, int32_t to,
                           const FixedWeights& f, int32_t taps) {
  switch (taps) {
    case 1: HorizontalFixed<1>(line, d, from, to, f); break;
    case 2: HorizontalFixed<2>(line, d, from, to, f); break;
    case 3: HorizontalFixed<3>(line, d, from, to, f); break;
    default: HorizontalFixed<4>(line, d, from, to, f); break;
  }
}

void HorizontalAny(const uint8_t* line, uint8_t* d, int32_t width, const AxisWeights& ax) {
  for (int32_t x = 0; x < width; ++x, d += 3) {
    const int32_t* wt = ax.weights.data() + ax.offset[x];
    const int32_t taps = ax.offset[x + 1] - ax.offset[x];
    const uint8_t* p = line + static_cast<size_t>(ax.first[x]) * 3;
    int32_t b = kWeightOne / 2, g = kWeightOne / 2, r = kWeightOne / 2;
    for (int32_t k = 0; k < taps; ++k, p += 3) {
      b += p[0] * wt[k];
      g += p[1] * wt[k];
      r += p[2] * wt[k];
    }
    d[0] = static_cast<uint8_t>(std::clamp(b >> kWeightBits, 0, 255));
    d[1] = static_cast<uint8_t>(std::clamp(g >> kWeightBits, 0, 255));
    d[2] = static_cast<uint8_t>(std::clamp(r >> kWeightBits, 0, 255));
  }
}

// The weighted sum of taps source rows, byte by byte, rounded back to bytes.
void VerticalScalar(const uint8_t* const* rows, const int32_t* wy, int32_t taps, size_t from,
                    size_t bytes, int32_t* acc, uint8_t* out) {
  std::fill(acc + from, acc + bytes, kWeightOne / 2);
  for (int32_t k = 0; k < taps; ++k) {
    const uint8_t* s = rows[k];
    const int32_t w = wy[k];
    for (size_t i = from; i < bytes; ++i) acc[i] += s[i] * w;
  }
  for (size_t i = from; i < bytes; ++i) out[i] = static_cast<uint8_t>(acc[i] >> kWeightBits);
}

// The fixed-length weights of every destination pixel as 16-bit lanes for
// pmaddwd: taps 0 and 1 as (w0 w1 w0 w1 w0 w1 0 0), then taps 2 and 3 the
// same way.
std::vector<int16_t> PairedWeights(const FixedWeights& f, int32_t taps) {
  const size_t n = f.first.size();
  const int32_t pairs = (taps + 1) / 2;
  std::vector<int16_t> v(n * static_cast<size_t>(pairs) * 8, 0);
  for (size_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < taps; ++k)
      for (int c = 0; c < 3; ++c)
        v[(i * static_cast<size_t>(pairs) + static_cast<size_t>(k / 2)) * 8 +
          static_cast<size_t>(c * 2 + k % 2)] =
            static_cast<int16_t>(f.weights[i * static_cast<size_t>(taps) + static_cast<size_t>(k)]);
  return v;
}

#if defined(ORBEL_SSE2_PATHS)
// Weights never exceed kWeightOne (2^14), so they fit 16-bit lanes and
// pmaddwd forms two byte-times-weight products and their sum exactly in
// 32 bits: the same integers the scalar loops add up.

// Sixteen bytes at a time, two source rows per multiply-add.
ORBEL_TARGET_SSE2 void VerticalSse2(const uint8_t* const* rows, const int32_t* wy, int32_t taps,
                                    size_t from, size_t bytes, int32_t* acc, uint8_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi32(kWeightOne / 2);
  size_t i = from;
  for (; i + 16 <= bytes; i += 16) {
    __m128i s0 = half, s1 = half, s2 = half, s3 = half;
    for (int32_t k = 0; k < taps; k += 2) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + i));
      const bool pair = k + 1 < taps;
      const __m128i b =
          pair ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k + 1] + i)) : zero;
      const __m128i w = _mm_set1_epi32(static_cast<int32_t>(
          (static_cast<uint32_t>(pair ? wy[k + 1] : 0) << 16) | static_cast<uint32_t>(wy[k])));
      const __m128i aLo = _mm_unpacklo_epi8(a, zero), aHi = _mm_unpackhi_epi8(a, zero);
      const __m128i bLo = _mm_unpacklo_epi8(b, zero), bHi = _mm_unpackhi_epi8(b, zero);
      s0 = _mm_add_epi32(s0, _mm_madd_epi16(_mm_unpacklo_epi16(aLo, bLo), w));
      s1 = _mm_add_epi32(s1, _mm_madd_epi16(_mm_unpackhi_epi16(aLo, bLo), w));
      s2 = _mm_add_epi32(s2, _mm_madd_epi16(_mm_unpacklo_epi16(aHi, bHi), w));
      s3 = _mm_add_epi32(s3, _mm_madd_epi16(_mm_unpackhi_epi16(aHi, bHi), w));
    }
    const __m128i lo =
        _mm_packs_epi32(_mm_srai_epi32(s0, kWeightBits), _mm_srai_epi32(s1, kWeightBits));
    const __m128i hi =
        _mm_packs_epi32(_mm_srai_epi32(s2, kWeightBits), _mm_srai_epi32(s3, kWeightBits));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
  VerticalScalar(rows, wy, taps, i, bytes, acc, out);
}

// Source pixels j and j + 1 at p, as (B_j B_j+1 G_j G_j+1 R_j R_j+1 . .):
// reads eight bytes from p.
ORBEL_TARGET_SSE2 inline __m128i PixelPair(const uint8_t* p) {
  const __m128i v =
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
  return _mm_unpacklo_epi16(v, _mm_srli_si128(v, 6));
}

// Destination pixels [from, to) of a row, to < the row's width; returns
// where it stopped, which is earlier than to where the eight-byte reads
// would pass the end of the line.
template <int kPairs>
ORBEL_TARGET_SSE2 int32_t HorizontalSse2(const uint8_t* line, size_t lineBytes, uint8_t* d,
                                         int32_t from, int32_t to, const FixedWeights& f,
                                         const int16_t* paired) {
  const __m128i half = _mm_set1_epi32(kWeightOne / 2);
  const size_t reach = static_cast<size_t>(kPairs) * 6 + 2;
  int32_t x = from;
  d += static_cast<size_t>(from) * 3;
  paired += static_cast<size_t>(from) * kPairs * 8;
  for (; x < to; ++x, d += 3, paired += kPairs * 8) {
    const size_t at = static_cast<size_t>(f.first[static_cast<size_t>(x)]) * 3;
    if (at + reach > lineBytes) break;
    const uint8_t* p = line + at;
    __m128i sum = _mm_add_epi32(
        half,
        _mm_madd_epi16(PixelPair(p), _mm_loadu_si128(reinterpret_cast<const __m128i*>(paired))));
    if (kPairs == 2)
      sum = _mm_add_epi32(
          sum, _mm_madd_epi16(PixelPair(p + 6),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(paired + 8))));
    const __m128i w = _mm_packs_epi32(_mm_srai_epi32(sum, kWeightBits), _mm_setzero_si128());
    // Four bytes stored: the fourth is the next pixel's first, written
    // right after (the caller leaves the row's last pixel to the scalar
    // loop).
    const int32_t bgr = _mm_cvtsi128_si32(_mm_packus_epi16(w, w));
    std::memcpy(d, &bgr, 4);
  }
  return x;
}
#endif

#if defined(ORBEL_AVX2_PATHS)
// The SSE2 arithmetic on 32 bytes at a time; unpacking and packing work
// within each 16-byte half, so the bytes come back in their order.
ORBEL_TARGET_AVX2 void VerticalAvx2(const uint8_t* const* rows, const int32_t* wy, int32_t taps,
                                    size_t bytes, int32_t* acc, uint8_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i half = _mm256_set1_epi32(kWeightOne / 2);
  size_t i = 0;
  for (; i + 32 <= bytes; i += 32) {
    __m256i s0 = half, s1 = half, s2 = half, s3 = half;
    for (int32_t k = 0; k < taps; k += 2) {
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k] + i));
      const bool pair = k + 1 < taps;
      const __m256i b =
          pair ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k + 1] + i)) : zero;
      const __m256i w = _mm256_set1_epi32(static_cast<int32_t>(
          (static_cast<uint32_t>(pair ? wy[k + 1] : 0) << 16) | static_cast<uint32_t>(wy[k])));
      const __m256i aLo = _mm256_unpacklo_epi8(a, zero), aHi = _mm256_unpackhi_epi8(a, zero);
      const __m256i bLo = _mm256_unpacklo_epi8(b, zero), bHi = _mm256_unpackhi_epi8(b, zero);
      s0 = _mm256_add_epi32(s0, _mm256_madd_epi16(_mm256_unpacklo_epi16(aLo, bLo), w));
      s1 = _mm256_add_epi32(s1, _mm256_madd_epi16(_mm256_unpackhi_epi16(aLo, bLo), w));
      s2 = _mm256_add_epi32(s2, _mm256_madd_epi16(_mm256_unpacklo_epi16(aHi, bHi), w));
      s3 = _mm256_add_epi32(s3, _mm256_madd_epi16(_mm256_unpackhi_epi16(aHi, bHi), w));
    }
    const __m256i lo =
        _mm256_packs_epi32(_mm256_srai_epi32(s0, kWeightBits), _mm256_srai_epi32(s1, kWeightBits));
    const __m256i hi =
        _mm256_packs_epi32(_mm256_srai_epi32(s2, kWeightBits), _mm256_srai_epi32(s3, kWeightBits));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
  }
  VerticalSse2(rows, wy, taps, i, bytes, acc, out);
}

// Two destination pixels a step, one in each 16-byte half: sixteen bytes of
// the line from each pixel's first source pixel, spread by one byte shuffle
// into the (B_j B_j+1 G_j G_j+1 R_j R_j+1 . .) pairs PixelPair makes, then
// the same multiply-adds. Destination pixels [0, to), to < the row's width;
// returns where it stopped, earlier than to where a sixteen-byte read would
// pass the end of the line.
template <int kPairs>
ORBEL_TARGET_AVX2 int32_t HorizontalAvx2(const uint8_t* line, size_t lineBytes, uint8_t* d,
                                         int32_t to, const FixedWeights& f, const int16_t* paired) {
  const __m256i half = _mm256_set1_epi32(kWeightOne / 2);
  const __m256i firstPair =
      _mm256_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1, 0, -1, 3, -1, 1,
                       -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1);
  const __m256i secondPair =
      _mm256_setr_epi8(6, -1, 9, -1, 7, -1, 10, -1, 8, -1, 11, -1, -1, -1, -1, -1, 6, -1, 9, -1, 7,
                       -1, 10, -1, 8, -1, 11, -1, -1, -1, -1, -1);
  constexpr int kStride = kPairs * 8;  // 16-bit weights per destination pixel
  int32_t x = 0;
  for (; x + 2 <= to; x += 2, d += 6, paired += 2 * kStride) {
    const size_t at0 = static_cast<size_t>(f.first[static_cast<size_t>(x)]) * 3;
    const size_t at1 = static_cast<size_t>(f.first[static_cast<size_t>(x) + 1]) * 3;
    if (std::max(at0, at1) + 16 > lineBytes) break;
    const __m256i bytes = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(line + at1),
                                              reinterpret_cast<const __m128i*>(line + at0));
    __m256i sum = _mm256_add_epi32(
        half,
        _mm256_madd_epi16(_mm256_shuffle_epi8(bytes, firstPair),
                          _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(paired + kStride),
                                              reinterpret_cast<const __m128i*>(paired))));
    if (kPairs == 2)
      sum = _mm256_add_epi32(
          sum, _mm256_madd_epi16(
                   _mm256_shuffle_epi8(bytes, secondPair),
                   _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(paired + kStride + 8),
                                       reinterpret_cast<const __m128i*>(paired + 8))));
    const __m256i w =
        _mm256_packs_epi32(_mm256_srai_epi32(sum, kWeightBits), _mm256_setzero_si256());
    const __m256i packed = _mm256_packus_epi16(w, w);
    // Four bytes a pixel: the fourth is the next pixel's first, written
    // right after (the caller leaves the row's last pixel to the scalar
    // loop).
    const int32_t first = _mm256_cvtsi256_si32(packed);
    const int32_t second = _mm_cvtsi128_si32(_mm256_extracti128_si256(packed, 1));
    std::memcpy(d, &first, 4);
    std::memcpy(d + 3, &second, 4);
  }
  return x;
}
#endif

// The vertical pass of one destination row on path.
void VerticalPass(PixelPath path, const uint8_t* const* rows, const int32_t* wy, int32_t taps,
                  size_t bytes, int32_t* acc, uint8_t* out) {
#if defined(ORBEL_AVX2_PATHS)
  if (path == PixelPath::Avx2) return VerticalAvx2(rows, wy, taps, bytes, acc, out);
#endif
#if defined(ORBEL_SSE2_PATHS)
  if (path != PixelPath::Plain) return VerticalSse2(rows, wy, taps, 0, bytes, acc, out);
#endif
  VerticalScalar(rows, wy, taps, 0, bytes, acc, out);
}

// The vector part of the horizontal pass of a row with fixed-length
// weights: destination pixels [0, done), done <= to; the plain loop does the
// rest.
int32_t HorizontalVectorPass(PixelPath path, const uint8_t* line, size_t lineBytes, uint8_t* d,
                             int32_t to, const FixedWeights& f, int32_t taps,
                             const int16_t* paired) {
  int32_t done = 0;
#if defined(ORBEL_AVX2_PATHS)
  if (path == PixelPath::Avx2)
    done = taps <= 2 ? HorizontalAvx2<1>(line, lineBytes, d, to, f, paired)
                     : HorizontalAvx2<2>(line, lineBytes, d, to, f, paired);
#endif
#if defined(ORBEL_SSE2_PATHS)
  if (path != PixelPath::Plain)
    done = taps <= 2 ? HorizontalSse2<1>(line, lineBytes, d, done, to, f, paired)
                     : HorizontalSse2<2>(line, lineBytes, d, done, to, f, paired);
#endif
  return done;
}

}  // namespace

// Everything one resampling needs besides the source rows: the weights of
// both axes and the working rows. Resample and RowResampler share it, so
// both run the same passes.
struct ResamplePlan {
  int32_t sourceWidth = 0;
  int32_t width = 0;
  int32_t height = 0;
  PixelPath path = PixelPath::Plain;
  AxisWeights ax, ay;
  // Most scales need at most four taps per pixel: those run a loop of fixed
  // length, unrolled by the compiler.
  bool fixed = false;
  int32_t maxTaps = 0;
  FixedWeights fx;
  std::vector<int16_t> paired;
  std::vector<int32_t> acc;
  std::vector<uint8_t> column;
  std::vector<const uint8_t*> rows;  // the source rows of one destination row

  ResamplePlan(int32_t sw, int32_t sh, int32_t w, int32_t h, PixelPath p)
      : sourceWidth(sw), width(w), height(h), ax(ComputeWeights(sw, w)), ay(ComputeWeights(sh, h)) {
    for (size_t i = 0; i + 1 < ax.offset.size(); ++i)
      maxTaps = std::max(maxTaps, ax.offset[i + 1] - ax.offset[i]);
    fixed = maxTaps <= 4 && maxTaps <= sw;
    if (fixed) fx = PadWeights(ax, sw, maxTaps);
    path = PixelPathAvailable(p) ? p : PixelPath::Plain;
    if (path != PixelPath::Plain && fixed) paired = PairedWeights(fx, maxTaps);
    const size_t srcBytes = static_cast<size_t>(sw) * 3;
    acc.resize(srcBytes);
    column.resize(srcBytes);
    rows.resize(static_cast<size_t>(RowsPerDestinationRow()));
  }

  int32_t FirstRow(int32_t y) const { return ay.first[static_cast<size_t>(y)]; }
  int32_t RowsOf(int32_t y) const { return ay.offset[y + 1] - ay.offset[y]; }
  int32_t RowsPerDestinationRow() const {
    int32_t most = 0;
    for (int32_t y = 0; y < height; ++y) most = std::max(most, RowsOf(y));
    return most;
  }

  // Destination row y into d from its source rows (this->rows): first the
  // vertical pass over whole source rows, then the horizontal pass over
  // that one intermediate row, which is still in cache.
  void Row(int32_t y, uint8_t* d) {
    const size_t srcBytes = static_cast<size_t>(sourceWidth) * 3;
    const int32_t tapsY = RowsOf(y);
    const uint8_t* line = rows[0];
    if (tapsY > 1) {
      VerticalPass(path, rows.data(), ay.weights.data() + ay.offset[y], tapsY, srcBytes, acc.data(),
                   column.data());
      line = column.data();
    }
    if (!fixed) return HorizontalAny(line, d, width, ax);
    const int32_t done =
        HorizontalVectorPass(path, line, srcBytes, d, width - 1, fx, maxTaps, paired.data());
    HorizontalFixedScalar(line, d, done, width, fx, maxTaps);
  }
};

namespace {

bool ResampleAllowed(Size source, int32_t width, int32_t height) {
  return source.Width > 0 && source.Height > 0 && width > 0 && height > 0 &&
         Bitmap::SizeAllowed(width, height);
}

std::optional<Bitmap> ResampleWith(const Bitmap& src, int32_t width, int32_t height,
                                   PixelPath path) {
  if (src.Empty() || !ResampleAllowed(src.GetSize(), width, height)) return std::nullopt;
  if (width == src.Width() && height == src.Height()) return src;
  // Every byte of every row is written below.
  auto out = Bitmap::Create(width, height, Bitmap::Contents::Unset);
  if (!out) return std::nullopt;
  ResamplePlan plan(src.Width(), src.Height(), width, height, path);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t k = 0; k < plan.RowsOf(y); ++k)
      plan.rows[static_cast<size_t>(k)] = src.Row(plan.FirstRow(y) + k);
    plan.Row(y, out->Row(y));
  }
  return std::move(*out);
}

}  // namespace

std::optional<Bitmap> Resample(const Bitmap& src, int32_t width, int32_t height) {
  return ResampleWith(src, width, height, BestPixelPath());
}

std::optional<Bitmap> Resample(const Bitmap& src, int32_t width, int32_t height, PixelPath path) {
  return ResampleWith(src, width, height, path);
}

std::optional<Bitmap> ResampleScalar(const Bitmap& src, int32_t width, int32_t height) {
  return ResampleWith(src, width, height, PixelPath::Plain);
}

std::optional<RowResampler> RowResampler::Create(Size source, int32_t width, int32_t height,
                                                 PixelPath path) {
  if (!ResampleAllowed(source, width, height) || !Bitmap::SizeAllowed(source.Width, source.Height))
    return std::nullopt;
  auto out = Bitmap::Create(width, height, Bitmap::Contents::Unset);
  if (!out) return std::nullopt;
  RowResampler r;
  r.out_ = std::move(*out);
  r.plan_ = std::make_unique<ResamplePlan>(source.Width, source.Height, width, height, path);
  r.sourceHeight_ = source.Height;
  r.ringRows_ = r.plan_->RowsPerDestinationRow();
  r.ring_.resize(static_cast<size_t>(r.ringRows_) * static_cast<size_t>(source.Width) * 3);
  return r;
}

RowResampler::RowResampler() = default;
RowResampler::RowResampler(RowResampler&&) noexcept = default;
RowResampler& RowResampler::operator=(RowResampler&&) noexcept = default;
RowResampler::~RowResampler() = default;

void RowResampler::Push(const uint8_t* row) {
  if (!plan_ || received_ >= sourceHeight_) return;
  // Destination rows read consecutive source rows, and each one's first
  // row never moves back up, so the last ringRows_ rows are all a
  // destination row can still want.
  const size_t rowBytes = static_cast<size_t>(plan_->sourceWidth) * 3;
  auto slot = [&](int32_t j) {
    return ring_.data() + static_cast<size_t>(j % ringRows_) * rowBytes;
  };
  std::memcpy(slot(received_), row, rowBytes);
  ++received_;
  for (; done_ < plan_->height && plan_->FirstRow(done_) + plan_->RowsOf(done_) <= received_;
       ++done_) {
    for (int32_t k = 0; k < plan_->RowsOf(done_); ++k)
      plan_->rows[static_cast<size_t>(k)] = slot(plan_->FirstRow(done_) + k);
    plan_->Row(done_, out_.Row(done_));
  }
}

std::optional<Bitmap> RowResampler::Take() {
  if (!plan_ || done_ < plan_->height) return std::nullopt;
  plan_.reset();
  ring_ = {};
  return std::move(out_);
}

}  // namespace orbel
