#include "pictureshow/compositor/region_builders.h"

#include <algorithm>

#include "base/random.h"
#include "raster/region_shapes.h"

namespace orbel {
namespace {

int32_t ToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void RegionPieces::Add(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  const Rect r{ToInt32(std::max<int64_t>(left, frame_.Left)),
               ToInt32(std::max<int64_t>(top, frame_.Top)),
               ToInt32(std::min<int64_t>(right, frame_.Right)),
               ToInt32(std::min<int64_t>(bottom, frame_.Bottom))};
  if (r.IsEmpty()) return;
  if (!rects_.empty()) {
    Rect& last = rects_.back();
    // Same rows, overlapping or touching columns: one wider rectangle.
    if (last.Top == r.Top && last.Bottom == r.Bottom && r.Left <= last.Right &&
        last.Left <= r.Right) {
      last.Left = std::min(last.Left, r.Left);
      last.Right = std::max(last.Right, r.Right);
      return;
    }
    // Same columns, overlapping or touching rows: one taller rectangle.
    if (last.Left == r.Left && last.Right == r.Right && r.Top <= last.Bottom &&
        last.Top <= r.Bottom) {
      last.Top = std::min(last.Top, r.Top);
      last.Bottom = std::max(last.Bottom, r.Bottom);
      return;
    }
  }
  rects_.push_back(r);
}

void RegionPieces::AddTriangle(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3,
                               int64_t y3) {
  const Point corners[] = {
      {ToInt32(x1), ToInt32(y1)}, {ToInt32(x2), ToInt32(y2)}, {ToInt32(x3), ToInt32(y3)}};
  AppendPolygonRects(corners, frame_, rects_);
}

void RegionPieces::AddRoundRect(int64_t left, int64_t top, int64_t right, int64_t bottom,
                                int64_t ellipseWidth, int64_t ellipseHeight) {
  AppendRoundRectRects(Rect{ToInt32(left), ToInt32(top), ToInt32(right), ToInt32(bottom)},
                       ToInt32(ellipseWidth), ToInt32(ellipseHeight), frame_, rects_);
}

std::optional<Region> RegionPieces::Build() const {
  if (rects_.empty()) return std::nullopt;
  return Region::FromRects(rects_);
}

// The builders compute in 64 bits (see RegionPieces): a loop bound such as
// Height + 5 must not wrap for any int32 size either.

std::optional<Region> StripeRegion(int32_t XLen, int32_t YLen, int32_t Width, int32_t Height,
                                   int32_t Snap, int32_t RowMode, int32_t ColMode) {
  RegionPieces pieces(Width, Height);
  const int64_t w = Width, h = Height;

  if (RowMode != 0) {
    int64_t len = XLen;
    if (len > w) {
      // Second half: the first set is full, the second grows by len - w.
      for (int64_t y = 5; y < h + 5; y += 10) {
        pieces.Add(0, y - 5, w, y);
        if (RowMode == 1 || RowMode == 4)
          pieces.Add(2 * w - len, y, w, y + 5);
        else if (RowMode == 2 || RowMode == 5)
          pieces.Add(0, y, len - w, y + 5);
      }
    } else {
      if (len + Snap > w) len = w;
      for (int64_t y = 0; y < h + 5; y += 10) {
        if (RowMode == 1 || RowMode == 5) {
          pieces.Add(w - len, y, w, y + 5);
        } else if (RowMode == 2 || RowMode == 4) {
          pieces.Add(0, y, len, y + 5);
        } else if (RowMode == 3) {
          pieces.Add(w - len, y, w, y + 5);
          pieces.Add(0, y + 5, len, y + 10);
        }
      }
    }
  }

  if (ColMode != 0) {
    int64_t len = YLen;
    if (len > h) {
      for (int64_t x = 5; x < w + 5; x += 10) {
        pieces.Add(x - 5, 0, x, h);
        if (ColMode == 1 || ColMode == 4)
          pieces.Add(x, 2 * h - len, x + 5, h);
        else if (ColMode == 2 || ColMode == 5)
          pieces.Add(x, 0, x + 5, len - h);
      }
    } else {
      if (len + Snap > h) len = h;
      for (int64_t x = 0; x < w + 5; x += 10) {
        if (ColMode == 1 || ColMode == 5) {
          pieces.Add(x, h - len, x + 5, h);
        } else if (ColMode == 2 || ColMode == 4) {
          pieces.Add(x, 0, x + 5, len);
        } else if (ColMode == 3) {
          pieces.Add(x, h - len, x + 5, h);
          pieces.Add(x + 5, 0, x + 10, len);
        }
      }
    }
  }
  return pieces.Build();
}

namespace {

// One weave of StripeRegion, row by row. Rows are in pairs of five-row
// stripes (y mod 10 below 5: the first row stripe; the others: the
// second); columns likewise, set A at x mod 10 below 5, set B the others.
// A row of the weave is its row stripe's span (if any) and the columns of
// each set whose vertical span holds the row.
class Weave {
 public:
  Weave(int64_t xLen, int64_t yLen, int64_t w, int64_t h, int64_t snap, int32_t rowMode,
        int32_t colMode)
      : w_(w), h_(h) {
    if (rowMode != 0) RowSpans(xLen, w, snap, rowMode, rowFirst_, rowSecond_);
    if (colMode != 0) RowSpans(yLen, h, snap, colMode, colA_, colB_);
  }

  // The rows where a set of columns starts or ends.
  void AddEdges(std::vector<int64_t>& edges) const {
    for (const Interval& i : {colA_, colB_})
      if (!i.Empty()) edges.insert(edges.end(), {i.Lo, i.Hi});
  }

  // The spans of row y (the whole band it starts shares them), sorted and
  // separated by gaps.
  void SpansAt(int64_t y, std::vector<Region::Span>& out) const {
    out.clear();
    const Interval row = (y % 10 < 5 ? rowFirst_ : rowSecond_).Clipped(0, w_);
    const bool a = colA_.Holds(y), b = colB_.Holds(y);
    if (a && b) {
      out.push_back({0, static_cast<int32_t>(w_)});
      return;
    }
    if (!a && !b) {
      if (!row.Empty()) out.push_back({static_cast<int32_t>(row.Lo), static_cast<int32_t>(row.Hi)});
      return;
    }
    // One set of columns, teeth five wide at a pitch of ten, with the row
    // stripe's span merged in where it meets them.
    bool rowDone = row.Empty();
    const auto add = [&out](int64_t lo, int64_t hi) {
      if (!out.empty() && lo <= out.back().Right)
        out.back().Right = std::max(out.back().Right, static_cast<int32_t>(hi));
      else
        out.push_back({static_cast<int32_t>(lo), static_cast<int32_t>(hi)});
    };
    for (int64_t x = a ? 0 : 5; x < w_; x += 10) {
      if (!rowDone && row.Lo <= x) {
        add(row.Lo, row.Hi);
        rowDone = true;
      }
      add(x, std::min(x + 5, w_));
    }
    if (!rowDone) add(row.Lo, row.Hi);
  }

 private:
  struct Interval {
    int64_t Lo = 0, Hi = 0;
    bool Empty() const { return Lo >= Hi; }
    bool Holds(int64_t v) const { return Lo <= v && v < Hi; }
    Interval Clipped(int64_t lo, int64_t hi) const { return {std::max(Lo, lo), std::min(Hi, hi)}; }
  };

  // The spans of the first and second stripes of one direction, as
  // StripeRegion places them along an extent of `size` (cut to it).
  static void RowSpans(int64_t len, int64_t size, int64_t snap, int32_t mode, Interval& first,
                       Interval& second) {
    if (len > size) {
      first = {0, size};
      if (mode == 1 || mode == 4) second = {2 * size - len, size};
      if (mode == 2 || mode == 5) second = {0, len - size};
    } else {
      if (len + snap > size) len = size;
      if (mode == 1 || mode == 5 || mode == 3) first = {size - len, size};
      if (mode == 2 || mode == 4) first = {0, len};
      if (mode == 3) second = {0, len};
    }
    first = first.Clipped(0, size);
    second = second.Clipped(0, size);
  }

  int64_t w_, h_;
  Interval rowFirst_, rowSecond_, colA_, colB_;
};

// The common part of two span lists, each sorted and separated by gaps (so
// is the result).
void IntersectSpans(const std::vector<Region::Span>& a, const std::vector<Region::Span>& b,
                    std::vector<Region::Span>& out) {
  out.clear();
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const int32_t lo = std::max(a[i].Left, b[j].Left), hi = std::min(a[i].Right, b[j].Right);
    if (lo < hi) out.push_back({lo, hi});
    if (a[i].Right < b[j].Right)
      ++i;
    else
      ++j;
  }
}

}  // namespace

std::optional<Region> StripeIntersectionRegion(int32_t XLen, int32_t YLen, int32_t Width,
                                               int32_t Height, int32_t Snap, int32_t RowModeA,
                                               int32_t ColModeA, int32_t RowModeB,
                                               int32_t ColModeB) {
  if (Width <= 0 || Height <= 0) return std::nullopt;
  const int64_t w = Width, h = Height;
  const Weave first(XLen, YLen, w, h, Snap, RowModeA, ColModeA);
  const Weave second(XLen, YLen, w, h, Snap, RowModeB, ColModeB);
  std::vector<int64_t> edges;
  for (int64_t y = 0; y < h; y += 5) edges.push_back(y);
  edges.push_back(h);
  first.AddEdges(edges);
  second.AddEdges(edges);
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  RegionBandWriter writer;
  std::vector<Region::Span> a, b, both;
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const int64_t y0 = edges[e], y1 = edges[e + 1];
    if (y0 < 0 || y1 > h) continue;  // edges only ever cut the frame's rows
    first.SpansAt(y0, a);
    second.SpansAt(y0, b);
    IntersectSpans(a, b, both);
    writer.Append(static_cast<int32_t>(y0), static_cast<int32_t>(y1), both);
  }
  Region r = writer.Take();
  if (r.IsEmpty()) return std::nullopt;
  return r;
}

std::optional<Region> RaggedBandRegion(int32_t XLen, int32_t YLen, int32_t Width, int32_t Height,
                                       int32_t RowMode, int32_t ColMode) {
  RegionPieces pieces(Width, Height);
  const int64_t w = Width, h = Height, xLen = XLen, yLen = YLen;

  if (RowMode != 0) {
    const int32_t jitter = XLen < Width ? Width / 7 : 0;
    const int64_t depth = 5 + (h > 0 ? h % 5 : 0);
    for (int64_t y = 0; y < h; y += 5) {
      const int64_t bottom = y + depth;
      const int64_t r1 = Random(jitter), r2 = Random(jitter);
      if (RowMode == 1) {
        pieces.Add(w - xLen + r1 - r2, y, w, bottom);
      } else if (RowMode == 2) {
        pieces.Add(0, y, xLen + r1 - r2, bottom);
      } else {
        const int64_t r3 = Random(jitter), r4 = Random(jitter);
        if (RowMode == 3) {
          pieces.Add((w - xLen + r1 - r2) / 2, y, w / 2, bottom);
          pieces.Add(w / 2, y, (w + xLen + r3 - r4) / 2, bottom);
        } else {
          pieces.Add(w - (xLen + r1 - r2) / 2, y, w, bottom);
          pieces.Add(0, y, (xLen + r3 - r4) / 2, bottom);
        }
      }
    }
  }

  if (ColMode != 0) {
    const int32_t jitter = YLen < Height ? Height / 7 : 0;
    const int64_t depth = 5 + (w > 0 ? w % 5 : 0);
    for (int64_t x = 0; x < w; x += 5) {
      const int64_t right = x + depth;
      const int64_t r1 = Random(jitter), r2 = Random(jitter);
      if (ColMode == 1) {
        pieces.Add(x, h - yLen + r1 - r2, right, h);
      } else if (ColMode == 2) {
        pieces.Add(x, 0, right, yLen + r1 - r2);
      } else {
        const int64_t r3 = Random(jitter), r4 = Random(jitter);
        if (ColMode == 3) {
          pieces.Add(x, (h - yLen + r1 - r2) / 2, right, h / 2);
          pieces.Add(x, h / 2, right, (h + yLen + r3 - r4) / 2);
        } else {
          pieces.Add(x, h - (yLen + r1 - r2) / 2, right, h);
          pieces.Add(x, 0, right, (yLen + r3 - r4) / 2);
        }
      }
    }
  }
  return pieces.Build();
}

namespace {

// The shape of the eroded zone for one pass over a side of `size` pixels.
struct ErosionZone {
  int64_t BlockSize;  // s: block edge, bands advance by s / 2
  int64_t Blocks;     // K: block positions ahead of the front
  int64_t Threshold;  // T: positions up to T are twice as likely
};

ErosionZone ZoneFor(int32_t len, int32_t size) {
  const int64_t depth = len < size ? size / 10 : 0;
  const int64_t s = std::max<int64_t>(depth / 20, 2);
  return {s, depth / s, ((3 * depth) / s) / 4};
}

// Whether the block k places ahead of the front is taken: one draw
// Random(k), taken when it is at most 1 within the threshold, else 0 (so
// with probability 2/k or 1/k; the block at the front always).
bool TakeBlock(int64_t k, const ErosionZone& z) {
  const int32_t p = k <= z.Threshold ? 1 : 0;
  return Random(static_cast<int32_t>(k)) <= p;
}

}  // namespace

std::optional<Region> ErodedEdgeRegion(int32_t XLen, int32_t YLen, int32_t Width, int32_t Height,
                                       int32_t RowMode, int32_t ColMode) {
  RegionPieces pieces(Width, Height);
  const int64_t w = Width, h = Height, xLen = XLen, yLen = YLen;

  if (RowMode != 0) {
    const ErosionZone z = ZoneFor(XLen, Width);
    const int64_t s = z.BlockSize;
    for (int64_t y = 0; y < h; y += s / 2) {
      if (RowMode == 1)
        pieces.Add(w - xLen, y, w, y + s);
      else
        pieces.Add(0, y, xLen, y + s);
      for (int64_t k = z.Blocks; k >= 1; --k) {
        if (!TakeBlock(k, z)) continue;
        if (RowMode == 1) {
          const int64_t x0 = w - xLen - k * s;
          pieces.Add(x0, y, x0 + s, y + s);
        } else {
          const int64_t x1 = xLen + k * s;
          pieces.Add(x1 - s, y, x1, y + s);
        }
      }
    }
  }

  if (ColMode != 0) {
    const ErosionZone z = ZoneFor(YLen, Height);
    const int64_t s = z.BlockSize;
    for (int64_t x = 0; x < w; x += s / 2) {
      if (ColMode == 1)
        pieces.Add(x, h - yLen, x + s, h);
      else
        pieces.Add(x, 0, x + s, yLen);
      for (int64_t k = z.Blocks; k >= 1; --k) {
        if (!TakeBlock(k, z)) continue;
        if (ColMode == 1) {
          const int64_t y0 = h - yLen - k * s;
          pieces.Add(x, y0, x + s, y0 + s);
        } else {
          const int64_t y1 = yLen + k * s;
          pieces.Add(x, y1 - s, x + s, y1);
        }
      }
    }
  }
  return pieces.Build();
}

std::optional<Region> DissolveRegion(int32_t Width, int32_t Height, int32_t Percent) {
  RegionPieces pieces(Width, Height);
  const int64_t d = std::max<int64_t>(int64_t{std::min(Width, Height)} / 50 + Percent / 10, 1);
  // Squares of one column arrive top to bottom and overlap, so the chosen
  // runs of a column merge into tall rectangles as they are added.
  for (int64_t x = 0; x < Width; x += d)
    for (int64_t y = 0; y < Height; y += d)
      if (Random(100) < Percent) pieces.Add(x - d, y - d, x + d, y + d);
  return pieces.Build();
}

}  // namespace orbel
