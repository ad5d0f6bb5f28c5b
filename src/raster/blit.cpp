#include "raster/blit.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace orbel {

namespace {

// One axis of a stretching copy, clipped to the destination: destination
// pixels [First, First + Src.size()) and for each the source pixel it shows,
// or -1 when the sample lies outside the source bitmap.
struct AxisMap {
  int32_t First = 0;
  std::vector<int32_t> Src;
};

AxisMap MapAxis(int32_t dstOrigin, int32_t dstExtent, int32_t dstSize, int32_t srcOrigin,
                int32_t srcExtent, int32_t srcSize) {
  AxisMap m;
  if (dstExtent == 0 || srcExtent == 0 || dstSize <= 0) return m;
  // A negative extent covers the pixels ending at the origin itself.
  const int64_t n = dstExtent < 0 ? -static_cast<int64_t>(dstExtent) : dstExtent;
  const int64_t lo = dstExtent < 0 ? static_cast<int64_t>(dstOrigin) + dstExtent + 1 : dstOrigin;
  const int64_t sn = srcExtent < 0 ? -static_cast<int64_t>(srcExtent) : srcExtent;
  const int64_t slo = srcExtent < 0 ? static_cast<int64_t>(srcOrigin) + srcExtent + 1 : srcOrigin;
  const bool mirror = (dstExtent < 0) != (srcExtent < 0);
  const int64_t iBegin = std::max<int64_t>(0, -lo);
  const int64_t iEnd = std::min<int64_t>(n, static_cast<int64_t>(dstSize) - lo);
  if (iBegin >= iEnd) return m;
  m.First = static_cast<int32_t>(lo + iBegin);
  m.Src.resize(static_cast<size_t>(iEnd - iBegin));
  for (int64_t i = iBegin; i < iEnd; ++i) {
    const int64_t j = mirror ? n - 1 - i : i;
    const int64_t s = slo + ((2 * j + 1) * sn) / (2 * n);
    m.Src[static_cast<size_t>(i - iBegin)] = (s >= 0 && s < srcSize) ? static_cast<int32_t>(s) : -1;
  }
  return m;
}

// How one destination row of a stretching copy is filled, worked out once
// per copy. A copy at or near the picture's own scale is a few long runs of
// consecutive source pixels (one memcpy each); a scaled copy has runs of a
// pixel or two, and is done pixel by pixel from a table of source offsets.
struct RowPlan {
  struct Run {
    int32_t Dst = 0;  // byte offset in the destination row
    int32_t Src = 0;  // byte offset in the source row
    int32_t Len = 0;  // pixels
  };
  std::vector<Run> Runs;
  bool PerPixel = false;
  int32_t DstByte = 0;            // first destination byte written
  std::vector<int32_t> SrcBytes;  // per destination pixel from DstByte, when PerPixel
  int32_t SpanBytes = 0;          // bytes from DstByte to the end of the last pixel
  int32_t MaxSrcByte = 0;         // largest source offset read

  bool Empty() const { return SpanBytes == 0; }
};

RowPlan PlanRow(const AxisMap& x) {
  RowPlan plan;
  // The sampled source coordinate is monotonic along the row, so the pixels
  // whose sample lies inside the picture form one contiguous stretch.
  const int32_t n = static_cast<int32_t>(x.Src.size());
  int32_t first = 0, last = n;
  while (first < n && x.Src[static_cast<size_t>(first)] < 0) ++first;
  while (last > first && x.Src[static_cast<size_t>(last - 1)] < 0) --last;
  if (first >= last) return plan;
  for (int32_t i = first; i < last;) {
    int32_t k = i + 1;
    while (k < last && x.Src[static_cast<size_t>(k)] == x.Src[static_cast<size_t>(k - 1)] + 1) ++k;
    plan.Runs.push_back({(x.First + i) * 3, x.Src[static_cast<size_t>(i)] * 3, k - i});
    i = k;
  }
  plan.DstByte = (x.First + first) * 3;
  plan.SpanBytes = (last - first) * 3;
  for (int32_t i = first; i < last; ++i)
    plan.MaxSrcByte = std::max(plan.MaxSrcByte, x.Src[static_cast<size_t>(i)] * 3);
  // Short runs cost more in bookkeeping than the bytes they move.
  if (plan.Runs.size() * 8 > static_cast<size_t>(last - first)) {
    plan.PerPixel = true;
    plan.SrcBytes.reserve(static_cast<size_t>(last - first));
    for (int32_t i = first; i < last; ++i)
      plan.SrcBytes.push_back(x.Src[static_cast<size_t>(i)] * 3);
  }
  return plan;
}

// Fills one destination row by the plan. wideLoad says that four bytes can
// be read at every source offset of the plan (the source row is followed by
// padding or by another row).
void CopyRow(uint8_t* dst, const uint8_t* src, const RowPlan& plan, bool wideLoad) {
  if (!plan.PerPixel) {
    for (const RowPlan::Run& r : plan.Runs)
      std::memcpy(dst + r.Dst, src + r.Src, static_cast<size_t>(r.Len) * 3);
    return;
  }
  uint8_t* d = dst + plan.DstByte;
  const int32_t* off = plan.SrcBytes.data();
  const size_t n = plan.SrcBytes.size();
  size_t i = 0;
  if (wideLoad) {
    // Four bytes per pixel: the fourth lands on the next pixel's first byte,
    // which the next step writes again, so every pixel but the last can go
    // this way.
    for (; i + 1 < n; ++i) {
      uint32_t v;
      std::memcpy(&v, src + off[i], 4);
      std::memcpy(d + i * 3, &v, 4);
    }
  }
  for (; i < n; ++i) std::memcpy(d + i * 3, src + off[i], 3);
}

// Rectangles whose edges or extents do not fit the 32-bit copy arguments lie
// absurdly far outside any bitmap; they copy nothing rather than wrap around.
bool FitsExtent(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

}  // namespace

void DrawBitmap(Bitmap& dst, const Bitmap& src) {
  const int32_t w = std::min(dst.Width(), src.Width());
  const int32_t h = std::min(dst.Height(), src.Height());
  if (w <= 0 || h <= 0) return;
  if (w == dst.Width() && w == src.Width() && h == dst.Height() && dst.Stride() == src.Stride()) {
    std::memcpy(dst.Data(), src.Data(), src.Stride() * static_cast<size_t>(h));
    return;
  }
  for (int32_t y = 0; y < h; ++y) std::memcpy(dst.Row(y), src.Row(y), static_cast<size_t>(w) * 3);
}

void StretchCopy(Bitmap& dst, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH,
                 const Bitmap& src, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH) {
  if (dst.Empty() || src.Empty()) return;
  const AxisMap ym = MapAxis(dstY, dstH, dst.Height(), srcY, srcH, src.Height());
  if (ym.Src.empty()) return;
  const AxisMap xm = MapAxis(dstX, dstW, dst.Width(), srcX, srcW, src.Width());
  const RowPlan plan = PlanRow(xm);
  if (plan.Empty()) return;
  const size_t firstByte = static_cast<size_t>(plan.DstByte);
  const size_t spanBytes = static_cast<size_t>(plan.SpanBytes);
  // Every source row but the last is followed by more pixel data, and the
  // last one by its padding, if any.
  const bool wideInLastRow = static_cast<size_t>(plan.MaxSrcByte) + 4 <= src.Stride();
  int32_t prevSrc = -1;
  uint8_t* prevRow = nullptr;
  for (size_t i = 0; i < ym.Src.size(); ++i) {
    const int32_t sy = ym.Src[i];
    if (sy < 0) continue;
    uint8_t* row = dst.Row(ym.First + static_cast<int32_t>(i));
    if (sy == prevSrc && prevRow != nullptr) {
      // An enlarged row repeats the one above it: copy the finished row.
      std::memcpy(row + firstByte, prevRow + firstByte, spanBytes);
    } else {
      CopyRow(row, src.Row(sy), plan, sy + 1 < src.Height() || wideInLastRow);
    }
    prevSrc = sy;
    prevRow = row;
  }
}

void CopyRect(Bitmap& dst, const Rect& dest, const Bitmap& src, const Rect& source) {
  if (dest.IsEmpty() || source.IsEmpty()) return;
  const int64_t dw = int64_t{dest.Right} - dest.Left, dh = int64_t{dest.Bottom} - dest.Top;
  const int64_t sw = int64_t{source.Right} - source.Left, sh = int64_t{source.Bottom} - source.Top;
  if (!FitsExtent(dw) || !FitsExtent(dh) || !FitsExtent(sw) || !FitsExtent(sh)) return;
  StretchCopy(dst, dest.Left, dest.Top, static_cast<int32_t>(dw), static_cast<int32_t>(dh), src,
              source.Left, source.Top, static_cast<int32_t>(sw), static_cast<int32_t>(sh));
}

void MirrorStretchCopy(Bitmap& dst, Rect destRect, const Bitmap& src, Rect sourceRect, bool mirrorX,
                       bool mirrorY) {
  sourceRect.Intersect(src.Bounds());
  if (sourceRect.IsEmpty()) return;
  int64_t left = destRect.Left, top = destRect.Top, right = destRect.Right,
          bottom = destRect.Bottom;
  if (mirrorX) {
    const int64_t l = left;
    left = right + 1;
    right = l - 1;
  }
  if (mirrorY) {
    const int64_t t = top;
    top = bottom + 1;
    bottom = t - 1;
  }
  const int64_t w = right - left, h = bottom - top;
  if (!FitsExtent(left) || !FitsExtent(top) || !FitsExtent(w) || !FitsExtent(h)) return;
  StretchCopy(dst, static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(w),
              static_cast<int32_t>(h), src, sourceRect.Left, sourceRect.Top, sourceRect.Width(),
              sourceRect.Height());
}

}  // namespace orbel
