#include "raster/view_resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/avx2.h"
#include "base/sse2.h"

namespace orbel {

namespace {

// Where each destination pixel of one axis reads: the first source index
// and the weight (0..256) of the one after it.
struct AxisMap {
  std::vector<int32_t> Index;
  std::vector<uint16_t> Weight;
};

// n destination pixels, starting skip pixels into a span of span pixels
// that shows [start, start + length) of a source of size pixels.
AxisMap MapAxis(double start, double length, int32_t span, int32_t skip, int32_t n, int32_t size) {
  AxisMap m;
  m.Index.resize(static_cast<size_t>(n));
  m.Weight.resize(static_cast<size_t>(n));
  const double scale = length / span;
  for (int32_t i = 0; i < n; ++i) {
    const double s = start + (skip + i + 0.5) * scale - 0.5;
    double whole = std::floor(s);
    int32_t w = static_cast<int32_t>(std::lround((s - whole) * 256.0));
    if (w == 256) {
      whole += 1;
      w = 0;
    }
    int32_t index = static_cast<int32_t>(std::clamp(whole, -1.0, static_cast<double>(size)));
    if (index < 0) {
      index = 0;
      w = 0;
    } else if (index >= size - 1) {
      index = size - 1;
      w = 0;
    }
    m.Index[static_cast<size_t>(i)] = index;
    m.Weight[static_cast<size_t>(i)] = static_cast<uint16_t>(w);
  }
  return m;
}

// The horizontal pass of every row: for each destination column, the byte
// offsets in the row being read (which starts at the first source column
// read) of its two source pixels, and the weight of the second.
struct ColumnMap {
  std::vector<uint32_t> A, B;
  std::vector<uint16_t> F;
  // Every column reads one source pixel, the next column the next one: the
  // row is copied as it is.
  bool Identity = true;
};

ColumnMap MapColumns(const AxisMap& xs, size_t lineBytes) {
  ColumnMap m;
  const size_t n = xs.Index.size();
  m.A.resize(n);
  m.B.resize(n);
  m.F.assign(xs.Weight.begin(), xs.Weight.end());
  const int32_t first = xs.Index.front();
  for (size_t x = 0; x < n; ++x) {
    const size_t a = static_cast<size_t>(xs.Index[x] - first) * 3;
    // The last source pixel has no right neighbour; its weight is 0 then.
    m.A[x] = static_cast<uint32_t>(a);
    m.B[x] = static_cast<uint32_t>(std::min(a + 3, lineBytes - 3));
    m.Identity = m.Identity && m.F[x] == 0 && a == x * 3;
  }
  return m;
}

// The vector paths' working rows of the horizontal pass: each column's two
// source pixels copied side by side as the destination lays them out (four
// bytes copied a pixel, so one more at the end), and the weight of the
// second for every byte.
struct ColumnRows {
  std::vector<uint8_t> First, Second;
  std::vector<int16_t> Weight;
};

ColumnRows MakeColumnRows(const ColumnMap& cols) {
  ColumnRows r;
  const size_t bytes = cols.F.size() * 3;
  r.First.resize(bytes + 1);
  r.Second.resize(bytes + 1);
  r.Weight.resize(bytes);
  for (size_t i = 0; i < bytes; ++i) r.Weight[i] = static_cast<int16_t>(cols.F[i / 3]);
  return r;
}

// Bytes readable past the end of the blended row, so the vector loads of
// its last pixels stay inside the buffer.
constexpr size_t kLinePad = 16;

uint8_t Blend(uint32_t a, uint32_t b, uint32_t w) {
  return static_cast<uint8_t>((a * (256 - w) + b * w + 128) >> 8);
}

// The vertical pass, bytes [from, n).
void BlendRowsPlain(const uint8_t* top, const uint8_t* bottom, uint32_t fy, size_t from, size_t n,
                    uint8_t* out) {
  for (size_t i = from; i < n; ++i) out[i] = Blend(top[i], bottom[i], fy);
}

// The horizontal pass, destination pixels [from, n).
void BlendColumnsPlain(const uint8_t* line, const ColumnMap& cols, int32_t from, int32_t n,
                       uint8_t* d) {
  for (size_t x = static_cast<size_t>(from); x < static_cast<size_t>(n); ++x) {
    const uint8_t* a = line + cols.A[x];
    const uint8_t* b = line + cols.B[x];
    const uint32_t f = cols.F[x];
    uint8_t* p = d + x * 3;
    p[0] = Blend(a[0], b[0], f);
    p[1] = Blend(a[1], b[1], f);
    p[2] = Blend(a[2], b[2], f);
  }
}

// For the AVX2 horizontal pass: blocks of eight destination pixels, each
// two groups of four read with one 16-byte load per group (four
// neighbouring pixels magnified or kept at size read at most five source
// pixels) and spread by byte shuffles into the first and second pixel of
// every column, channel by channel.
struct ColumnBlocks {
  size_t Count = 0;
  std::vector<uint32_t> Offset;  // two per block: where each group's load starts
  std::vector<uint8_t> Fits;     // per block: both groups read within their load
  std::vector<uint8_t> Masks;    // 64 per block: first pixels (both groups), second pixels
  std::vector<int16_t> Weights;  // 32 per block: channels 0-7 of both groups, then 8-15
};

ColumnBlocks MapColumnBlocks(const ColumnMap& cols) {
  ColumnBlocks b;
  b.Count = cols.A.size() / 8;
  b.Offset.resize(b.Count * 2);
  b.Fits.resize(b.Count);
  b.Masks.assign(b.Count * 64, 0x80);  // 0x80: a zero byte
  b.Weights.assign(b.Count * 32, 0);
  for (size_t k = 0; k < b.Count; ++k) {
    bool fits = true;
    for (size_t g = 0; g < 2; ++g) {
      const size_t x0 = k * 8 + g * 4;
      const uint32_t at = cols.A[x0];
      b.Offset[k * 2 + g] = at;
      for (size_t j = 0; j < 12; ++j) {
        const size_t x = x0 + j / 3;
        const uint32_t c = static_cast<uint32_t>(j % 3);
        const uint32_t a = cols.A[x] + c - at, s = cols.B[x] + c - at;
        fits = fits && a < 16 && s < 16;
        b.Masks[k * 64 + g * 16 + j] = static_cast<uint8_t>(a & 15);
        b.Masks[k * 64 + 32 + g * 16 + j] = static_cast<uint8_t>(s & 15);
        b.Weights[k * 32 + (j / 8) * 16 + g * 8 + j % 8] = static_cast<int16_t>(cols.F[x]);
      }
    }
    b.Fits[k] = fits;
  }
  return b;
}

#if defined(ORBEL_SSE2_PATHS)
// The blends in 16-bit lanes: a * (256 - w) + b * w + 128 is at most
// 255 * 256 + 128, so it fits an unsigned 16-bit lane exactly and the
// logical shift gives the plain loop's byte.

// Sixteen blends of the bytes of a and b: wLo the weights of b's first
// eight, wHi of the rest.
ORBEL_TARGET_SSE2 inline __m128i Blend16(__m128i a, __m128i b, __m128i wLo, __m128i wHi) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(256);
  const __m128i half = _mm_set1_epi16(128);
  const __m128i lo = _mm_add_epi16(
      _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(full, wLo)),
                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wLo)),
      half);
  const __m128i hi = _mm_add_epi16(
      _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(full, wHi)),
                    _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wHi)),
      half);
  return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
}

// The vertical pass, sixteen bytes at a time; returns where it stopped.
ORBEL_TARGET_SSE2 size_t BlendRowsSse2(const uint8_t* top, const uint8_t* bottom, uint32_t fy,
                                       size_t n, uint8_t* out) {
  const __m128i w = _mm_set1_epi16(static_cast<int16_t>(fy));
  size_t i = 0;
  for (; i + 16 <= n; i += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     Blend16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i)),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i)), w, w));
  return i;
}

// The horizontal pass, destination pixels [from, to): each column's two
// source pixels are first copied, four bytes a pixel, into two rows laid
// out as the destination, which the vertical pass's arithmetic then blends
// sixteen bytes at a time with each byte's own weight. Returns where it
// stopped: before a copy would read past readable.
ORBEL_TARGET_SSE2 int32_t BlendColumnsSse2(const uint8_t* line, size_t readable,
                                           const ColumnMap& cols, ColumnRows& rows, int32_t from,
                                           int32_t to, uint8_t* d) {
  int32_t stop = to;
  while (stop > from && cols.B[static_cast<size_t>(stop) - 1] + size_t{4} > readable) --stop;
  uint8_t* first = rows.First.data();
  uint8_t* second = rows.Second.data();
  const int16_t* weight = rows.Weight.data();
  // A few hundred pixels at a time, so the copies are still in the first
  // level cache when they are blended (a 4K row's working rows are not).
  constexpr int32_t kChunk = 256;
  for (int32_t c = from; c < stop; c += kChunk) {
    const size_t x1 = static_cast<size_t>(std::min(c + kChunk, stop));
    for (size_t x = static_cast<size_t>(c); x < x1; ++x) {
      std::memcpy(first + x * 3, line + cols.A[x], 4);
      std::memcpy(second + x * 3, line + cols.B[x], 4);
    }
    size_t i = static_cast<size_t>(c) * 3;
    const size_t end = x1 * 3;
    for (; i + 16 <= end; i += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                       Blend16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first + i)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + i)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + i)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + i + 8))));
    for (; i < end; ++i) d[i] = Blend(first[i], second[i], static_cast<uint32_t>(weight[i]));
  }
  return stop;
}
#endif

#if defined(ORBEL_AVX2_PATHS)
// Blend16 on thirty-two bytes: unpacking and packing stay within each
// 16-byte half, so wLo holds the weights of the first eight bytes of each
// half and wHi of the rest, and the bytes come back in their order.
ORBEL_TARGET_AVX2 inline __m256i Blend32(__m256i a, __m256i b, __m256i wLo, __m256i wHi) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(256);
  const __m256i half = _mm256_set1_epi16(128);
  const __m256i lo = _mm256_add_epi16(
      _mm256_add_epi16(
          _mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_sub_epi16(full, wLo)),
          _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), wLo)),
      half);
  const __m256i hi = _mm256_add_epi16(
      _mm256_add_epi16(
          _mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_sub_epi16(full, wHi)),
          _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), wHi)),
      half);
  return _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
}

// The vertical pass, thirty-two bytes at a time, then sixteen.
ORBEL_TARGET_AVX2 size_t BlendRowsAvx2(const uint8_t* top, const uint8_t* bottom, uint32_t fy,
                                       size_t n, uint8_t* out) {
  const __m256i w = _mm256_set1_epi16(static_cast<int16_t>(fy));
  size_t i = 0;
  for (; i + 32 <= n; i += 32)
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(out + i),
        Blend32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + i)),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + i)), w, w));
  return i + BlendRowsSse2(top + i, bottom + i, fy, n - i, out + i);
}

// The horizontal pass a block of eight pixels at a time (ColumnBlocks);
// blocks whose groups do not fit their load (a view shrunk) go the SSE2
// way. Returns where it stopped, before a load would pass readable.
ORBEL_TARGET_AVX2 int32_t BlendColumnsAvx2(const uint8_t* line, size_t readable,
                                           const ColumnMap& cols, const ColumnBlocks& blocks,
                                           ColumnRows& rows, uint8_t* d) {
  // Twelve bytes of each 16-byte half, side by side.
  const __m256i close = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
  for (size_t k = 0; k < blocks.Count; ++k) {
    const int32_t x = static_cast<int32_t>(k * 8);
    if (!blocks.Fits[k]) {
      const int32_t done = BlendColumnsSse2(line, readable, cols, rows, x, x + 8, d);
      if (done < x + 8) return done;
      continue;
    }
    const uint32_t at0 = blocks.Offset[k * 2], at1 = blocks.Offset[k * 2 + 1];
    if (at1 + size_t{16} > readable) return x;  // at1 >= at0
    const __m256i bytes = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(line + at1),
                                              reinterpret_cast<const __m128i*>(line + at0));
    const uint8_t* m = blocks.Masks.data() + k * 64;
    const int16_t* wts = blocks.Weights.data() + k * 32;
    const __m256i a =
        _mm256_shuffle_epi8(bytes, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m)));
    const __m256i b =
        _mm256_shuffle_epi8(bytes, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + 32)));
    const __m256i out = _mm256_permutevar8x32_epi32(
        Blend32(a, b, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wts)),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wts + 16))),
        close);
    uint8_t* p = d + static_cast<size_t>(x) * 3;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(out));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 16), _mm256_extracti128_si256(out, 1));
  }
  return static_cast<int32_t>(blocks.Count * 8);
}
#endif

// The vertical pass on path: n bytes of out from two source rows.
void BlendRows(PixelPath path, const uint8_t* top, const uint8_t* bottom, uint32_t fy, size_t n,
               uint8_t* out) {
  size_t done = 0;
#if defined(ORBEL_AVX2_PATHS)
  if (path == PixelPath::Avx2) done = BlendRowsAvx2(top, bottom, fy, n, out);
#endif
#if defined(ORBEL_SSE2_PATHS)
  if (path == PixelPath::Sse2) done = BlendRowsSse2(top, bottom, fy, n, out);
#endif
  (void)path;
  BlendRowsPlain(top, bottom, fy, done, n, out);
}

// The horizontal pass on path: the n destination pixels at d from line,
// of which readable bytes may be loaded.
void BlendColumns(PixelPath path, const uint8_t* line, size_t readable, const ColumnMap& cols,
                  const ColumnBlocks& blocks, ColumnRows& rows, int32_t n, uint8_t* d) {
  int32_t done = 0;
#if defined(ORBEL_AVX2_PATHS)
  if (path == PixelPath::Avx2) {
    done = BlendColumnsAvx2(line, readable, cols, blocks, rows, d);
    if (done == static_cast<int32_t>(blocks.Count * 8))
      done = BlendColumnsSse2(line, readable, cols, rows, done, n, d);
  }
#endif
#if defined(ORBEL_SSE2_PATHS)
  if (path == PixelPath::Sse2) done = BlendColumnsSse2(line, readable, cols, rows, 0, n, d);
#endif
  (void)path, (void)readable, (void)blocks, (void)rows;
  BlendColumnsPlain(line, cols, done, n, d);
}

}  // namespace

void ResampleView(const Bitmap& src, const RectF& view, Bitmap& dst, const Rect& to,
                  PixelPath path) {
  if (src.Empty() || !(view.Width > 0) || !(view.Height > 0) || to.IsEmpty()) return;
  if (!std::isfinite(view.X) || !std::isfinite(view.Y) || !std::isfinite(view.Width) ||
      !std::isfinite(view.Height))
    return;
  const Rect clip = to.Intersected(dst.Bounds());
  if (clip.IsEmpty()) return;
  if (!PixelPathAvailable(path)) path = PixelPath::Plain;
  const int32_t w = clip.Width(), h = clip.Height();
  const AxisMap xs = MapAxis(view.X, view.Width, to.Width(), clip.Left - to.Left, w, src.Width());
  const AxisMap ys = MapAxis(view.Y, view.Height, to.Height(), clip.Top - to.Top, h, src.Height());
  // The source columns a row reads, blended between two source rows.
  const int32_t first = xs.Index.front();
  const int32_t last = std::min(xs.Index.back() + 1, src.Width() - 1);
  const size_t lineBytes = static_cast<size_t>(last - first + 1) * 3;
  const ColumnMap cols = MapColumns(xs, lineBytes);
  const ColumnBlocks blocks =
      path == PixelPath::Avx2 && !cols.Identity ? MapColumnBlocks(cols) : ColumnBlocks{};
  ColumnRows rows =
      path != PixelPath::Plain && !cols.Identity ? MakeColumnRows(cols) : ColumnRows{};
  std::vector<uint8_t> blended(lineBytes + kLinePad);
  const uint8_t* srcEnd = src.Data() + src.ByteSize();
  for (int32_t y = 0; y < h; ++y) {
    const int32_t sy = ys.Index[static_cast<size_t>(y)];
    const uint32_t fy = ys.Weight[static_cast<size_t>(y)];
    const uint8_t* top = src.Row(sy) + static_cast<size_t>(first) * 3;
    // A weight of 0 takes the top row as it is.
    const uint8_t* line = top;
    size_t readable = static_cast<size_t>(srcEnd - top);
    if (fy != 0) {
      const uint8_t* bottom = src.Row(std::min(sy + 1, src.Height() - 1)) + first * size_t{3};
      BlendRows(path, top, bottom, fy, lineBytes, blended.data());
      line = blended.data();
      readable = blended.size();
    }
    uint8_t* d = dst.Row(clip.Top + y) + static_cast<size_t>(clip.Left) * 3;
    if (cols.Identity)
      std::memcpy(d, line, static_cast<size_t>(w) * 3);
    else
      BlendColumns(path, line, readable, cols, blocks, rows, w, d);
  }
}

}  // namespace orbel
