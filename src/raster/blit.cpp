#include "raster/blit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "base/avx2.h"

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
// pixel or two, and is done pixel by pixel from a table of source offsets
// (the plain walk) or, on the vector path, in groups: a group is up to five
// destination pixels whose source pixels lie within 16 bytes, moved by one
// 16-byte load, one byte shuffle and one 16-byte store. The store's bytes
// past the group land on the next group's pixels, which the next store
// writes again, so groups only go as far as a whole store stays inside the
// row's span; the pixels after them take the plain walk.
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

  struct Group {
    int32_t Src = 0;  // byte offset in the source row of the 16-byte window
    int32_t Dst = 0;  // byte offset in the destination row
  };
  std::vector<Group> Groups;                     // the vector path's groups, in order
  std::vector<std::array<uint8_t, 16>> Shuffle;  // per group: window byte of each stored byte
  int32_t GroupPixels = 0;                       // pixels (from DstByte) the groups move
  int32_t WindowEnd = 0;                         // one past the last source byte a window reads

  bool Empty() const { return SpanBytes == 0; }
};

constexpr int32_t kGroupBytes = 16;
constexpr int32_t kGroupPixels = kGroupBytes / 3;

// Splits the per-pixel table into groups (see RowPlan).
void PlanGroups(RowPlan& plan) {
  const int32_t n = static_cast<int32_t>(plan.SrcBytes.size());
  const int32_t* off = plan.SrcBytes.data();
  int32_t i = 0;
  while (i < n && i * 3 + kGroupBytes <= plan.SpanBytes) {
    int32_t lo = off[i], hi = off[i], k = i + 1;
    while (k < n && k - i < kGroupPixels) {
      const int32_t nlo = std::min(lo, off[k]), nhi = std::max(hi, off[k]);
      if (nhi + 3 - nlo > kGroupBytes) break;
      lo = nlo, hi = nhi, ++k;
    }
    std::array<uint8_t, 16> shuffle;
    shuffle.fill(0x80);  // zero: overwritten by the next group
    for (int32_t p = i; p < k; ++p)
      for (int32_t b = 0; b < 3; ++b)
        shuffle[static_cast<size_t>((p - i) * 3 + b)] = static_cast<uint8_t>(off[p] - lo + b);
    plan.Groups.push_back({lo, plan.DstByte + i * 3});
    plan.Shuffle.push_back(shuffle);
    plan.WindowEnd = std::max(plan.WindowEnd, lo + kGroupBytes);
    i = k;
  }
  plan.GroupPixels = i;
}

RowPlan PlanRow(const AxisMap& x, bool vector) {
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
    if (vector) PlanGroups(plan);
  }
  return plan;
}

#if defined(ORBEL_AVX2_PATHS)
ORBEL_TARGET_AVX2 void CopyGroupsAvx2(uint8_t* dst, const uint8_t* src, const RowPlan& plan) {
  const RowPlan::Group* g = plan.Groups.data();
  const std::array<uint8_t, 16>* shuffle = plan.Shuffle.data();
  for (size_t i = 0, n = plan.Groups.size(); i < n; ++i) {
    const __m128i window = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + g[i].Src));
    const __m128i pick = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shuffle[i].data()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + g[i].Dst), _mm_shuffle_epi8(window, pick));
  }
}
#endif

// Fills one destination row by the plan. wideLoad says that four bytes can
// be read at every source offset of the plan (the source row is followed by
// padding or by another row), windowLoad that the groups' 16-byte windows
// can be read.
void CopyRow(uint8_t* dst, const uint8_t* src, const RowPlan& plan, bool wideLoad,
             bool windowLoad) {
  if (!plan.PerPixel) {
    for (const RowPlan::Run& r : plan.Runs)
      std::memcpy(dst + r.Dst, src + r.Src, static_cast<size_t>(r.Len) * 3);
    return;
  }
  uint8_t* d = dst + plan.DstByte;
  const int32_t* off = plan.SrcBytes.data();
  const size_t n = plan.SrcBytes.size();
  size_t i = 0;
#if defined(ORBEL_AVX2_PATHS)
  if (windowLoad && !plan.Groups.empty()) {
    CopyGroupsAvx2(dst, src, plan);
    i = static_cast<size_t>(plan.GroupPixels);
  }
#endif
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
  StretchCopy(dst, dstX, dstY, dstW, dstH, src, srcX, srcY, srcW, srcH, BestPixelPath());
}

void StretchCopy(Bitmap& dst, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH,
                 const Bitmap& src, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                 PixelPath path) {
  if (dst.Empty() || src.Empty()) return;
  const AxisMap ym = MapAxis(dstY, dstH, dst.Height(), srcY, srcH, src.Height());
  if (ym.Src.empty()) return;
  const AxisMap xm = MapAxis(dstX, dstW, dst.Width(), srcX, srcW, src.Width());
  const RowPlan plan = PlanRow(xm, path == PixelPath::Avx2 && PixelPathAvailable(path));
  if (plan.Empty()) return;
  const size_t firstByte = static_cast<size_t>(plan.DstByte);
  const size_t spanBytes = static_cast<size_t>(plan.SpanBytes);
  // Every source row but the last is followed by more pixel data, and the
  // last one by its padding, if any.
  const bool wideInLastRow = static_cast<size_t>(plan.MaxSrcByte) + 4 <= src.Stride();
  // A window may reach past its row into the rows below: the rows that far
  // from the picture's end read the windows, the others walk.
  const size_t windowRows = (static_cast<size_t>(plan.WindowEnd) + src.Stride() - 1) / src.Stride();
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
      CopyRow(row, src.Row(sy), plan, sy + 1 < src.Height() || wideInLastRow,
              static_cast<size_t>(sy) + windowRows <= static_cast<size_t>(src.Height()));
    }
    prevSrc = sy;
    prevRow = row;
  }
}

namespace {

// The arguments of the stretching copy a rectangle copy or a mirroring copy
// makes; nullopt when it copies nothing.
struct StretchArgs {
  int32_t DstX, DstY, DstW, DstH, SrcX, SrcY, SrcW, SrcH;
};

std::optional<StretchArgs> CopyRectArgs(const Rect& dest, const Rect& source) {
  if (dest.IsEmpty() || source.IsEmpty()) return std::nullopt;
  const int64_t dw = int64_t{dest.Right} - dest.Left, dh = int64_t{dest.Bottom} - dest.Top;
  const int64_t sw = int64_t{source.Right} - source.Left, sh = int64_t{source.Bottom} - source.Top;
  if (!FitsExtent(dw) || !FitsExtent(dh) || !FitsExtent(sw) || !FitsExtent(sh)) return std::nullopt;
  return StretchArgs{dest.Left,   dest.Top,   static_cast<int32_t>(dw), static_cast<int32_t>(dh),
                     source.Left, source.Top, static_cast<int32_t>(sw), static_cast<int32_t>(sh)};
}

std::optional<StretchArgs> MirrorArgs(Rect destRect, const Bitmap& src, Rect sourceRect,
                                      bool mirrorX, bool mirrorY) {
  sourceRect.Intersect(src.Bounds());
  if (sourceRect.IsEmpty()) return std::nullopt;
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
  if (!FitsExtent(left) || !FitsExtent(top) || !FitsExtent(w) || !FitsExtent(h))
    return std::nullopt;
  return StretchArgs{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(w),
                     static_cast<int32_t>(h),    sourceRect.Left,           sourceRect.Top,
                     sourceRect.Width(),         sourceRect.Height()};
}

void StretchBy(Bitmap& dst, const Bitmap& src, const std::optional<StretchArgs>& a) {
  if (a)
    StretchCopy(dst, a->DstX, a->DstY, a->DstW, a->DstH, src, a->SrcX, a->SrcY, a->SrcW, a->SrcH);
}

// The covered pixels of one axis: those whose sample lies in the source.
bool CoverAxis(const AxisMap& m, int32_t& lo, int32_t& hi) {
  const auto inside = [](int32_t s) { return s >= 0; };
  const auto first = std::find_if(m.Src.begin(), m.Src.end(), inside);
  if (first == m.Src.end()) return false;
  const auto last = std::find_if(m.Src.rbegin(), m.Src.rend(), inside);
  lo = m.First + static_cast<int32_t>(first - m.Src.begin());
  hi = m.First + static_cast<int32_t>(m.Src.rend() - last);
  return true;
}

Rect CoverBy(const Bitmap& dst, const Bitmap& src, const std::optional<StretchArgs>& a) {
  if (!a || dst.Empty() || src.Empty()) return {};
  Rect r;
  if (!CoverAxis(MapAxis(a->DstX, a->DstW, dst.Width(), a->SrcX, a->SrcW, src.Width()), r.Left,
                 r.Right) ||
      !CoverAxis(MapAxis(a->DstY, a->DstH, dst.Height(), a->SrcY, a->SrcH, src.Height()), r.Top,
                 r.Bottom))
    return {};
  return r;
}

}  // namespace

void CopyRect(Bitmap& dst, const Rect& dest, const Bitmap& src, const Rect& source) {
  StretchBy(dst, src, CopyRectArgs(dest, source));
}

void MirrorStretchCopy(Bitmap& dst, Rect destRect, const Bitmap& src, Rect sourceRect, bool mirrorX,
                       bool mirrorY) {
  StretchBy(dst, src, MirrorArgs(destRect, src, sourceRect, mirrorX, mirrorY));
}

Rect CopyRectCover(const Bitmap& dst, const Rect& dest, const Bitmap& src, const Rect& source) {
  return CoverBy(dst, src, CopyRectArgs(dest, source));
}

Rect MirrorStretchCopyCover(const Bitmap& dst, Rect destRect, const Bitmap& src, Rect sourceRect,
                            bool mirrorX, bool mirrorY) {
  return CoverBy(dst, src, MirrorArgs(destRect, src, sourceRect, mirrorX, mirrorY));
}

}  // namespace orbel
