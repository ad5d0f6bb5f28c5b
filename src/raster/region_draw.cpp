/*
 * Copies src pixels into dst wherever a Region holds them, band by band, clipped to the width and
 * height the two bitmaps share. ClipSpans cuts each band's spans to the row and turns them into
 * byte offsets at three bytes a pixel. DrawThroughRegionBySpans copies every span on every row.
 * DrawThroughRegion asks PreferMask whether to build one byte mask per band and blend each row
 * through SelectRow instead. Both skip bands above row 0 and stop at the first band starting at or
 * below h.
 */
#include "raster/region_draw.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orbel {
namespace {

struct ByteSpan {
  size_t From, To;  // byte offsets in a row, [From, To)
};

// The band's spans cut to [0, w), as byte offsets.
void ClipSpans(const Region& clip, const Region::Band& b, int32_t w, std::vector<ByteSpan>& out) {
  out.clear();
  for (const Region::Span& s : clip.SpansOf(b)) {
    const int32_t x0 = std::max(s.Left, 0), x1 = std::min(s.Right, w);
    // Spans wholly outside [0, w) are dropped, so out can be empty. For example, span [-5, 2) with
    // w 10 becomes bytes [0, 6).
    if (x0 < x1) out.push_back({static_cast<size_t>(x0) * 3, static_cast<size_t>(x1) * 3});
  }
}

// A mask pays off when the spans are short and close: the select touches
// every byte of the band's run once, a copy per span pays a call and a
// partial cache line per span.
bool PreferMask(const std::vector<ByteSpan>& spans) {
  if (spans.size() < 8) return false;
  // Spans are sorted, so the front and back give the run's ends. For example, 8 spans over bytes
  // 0..600 give run 600 <= 768, so the mask is chosen.
  const size_t run = spans.back().To - spans.front().From;
  return run <= spans.size() * 96;
}

// dst[i] = mask[i] ? src[i] : dst[i], for n bytes (mask bytes are 0 or 0xFF).
void SelectRow(uint8_t* dst, const uint8_t* src, const uint8_t* mask, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                     _mm_or_si128(_mm_and_si128(m, s), _mm_andnot_si128(m, d)));
  }
#endif
  for (; i + 8 <= n; i += 8) {
    uint64_t m, s, d;
    std::memcpy(&m, mask + i, 8);
    std::memcpy(&s, src + i, 8);
    std::memcpy(&d, dst + i, 8);
    // A plain bitwise select is exact per byte because every mask byte is all ones or all zeros.
    d = (s & m) | (d & ~m);
    std::memcpy(dst + i, &d, 8);
  }
  for (; i < n; ++i) dst[i] = mask[i] ? src[i] : dst[i];
}

}  // namespace

void DrawThroughRegionBySpans(Bitmap& dst, const Bitmap& src, const Region& clip) {
  const int32_t w = std::min(dst.Width(), src.Width());
  const int32_t h = std::min(dst.Height(), src.Height());
  if (w <= 0 || h <= 0) return;
  std::vector<ByteSpan> spans;
  for (const Region::Band& b : clip.Bands()) {
    if (b.Bottom <= 0) continue;
    // Bands are sorted by Top, so no later band can reach a row below h.
    if (b.Top >= h) break;
    const int32_t y0 = std::max(b.Top, 0), y1 = std::min(b.Bottom, h);
    ClipSpans(clip, b, w, spans);
    for (int32_t y = y0; y < y1; ++y) {
      uint8_t* d = dst.Row(y);
      const uint8_t* s = src.Row(y);
      for (const ByteSpan& sp : spans) std::memcpy(d + sp.From, s + sp.From, sp.To - sp.From);
    }
  }
}

void DrawThroughRegion(Bitmap& dst, const Bitmap& src, const Region& clip) {
  const int32_t w = std::min(dst.Width(), src.Width());
  const int32_t h = std::min(dst.Height(), src.Height());
  if (w <= 0 || h <= 0) return;
  std::vector<ByteSpan> spans;
  std::vector<uint8_t> mask;
  for (const Region::Band& b : clip.Bands()) {
    if (b.Bottom <= 0) continue;
    if (b.Top >= h) break;
    const int32_t y0 = std::max(b.Top, 0), y1 = std::min(b.Bottom, h);
    ClipSpans(clip, b, w, spans);
    // Every span fell outside the width, so the band draws nothing.
    if (spans.empty()) continue;
    if (!PreferMask(spans)) {
      for (int32_t y = y0; y < y1; ++y) {
        uint8_t* d = dst.Row(y);
        const uint8_t* s = src.Row(y);
        for (const ByteSpan& sp : spans) std::memcpy(d + sp.From, s + sp.From, sp.To - sp.From);
      }
      continue;
    }
    const size_t from = spans.front().From, run = spans.back().To - from;
    // The mask is indexed from the run's first byte. Gaps between spans stay 0, so dst keeps its
    // bytes there.
    mask.assign(run, 0);
    for (const ByteSpan& sp : spans)
      std::memset(mask.data() + (sp.From - from), 0xFF, sp.To - sp.From);
    // One mask serves every row of the band, because a band holds the same spans on each of its
    // rows.
    for (int32_t y = y0; y < y1; ++y)
      SelectRow(dst.Row(y) + from, src.Row(y) + from, mask.data(), run);
  }
}

}  // namespace orbel
