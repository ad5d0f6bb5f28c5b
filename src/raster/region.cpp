#include "raster/region.h"

#include <algorithm>
#include <limits>
#include <ostream>

namespace orbel {

// Appends bands in top-to-bottom order and keeps the canonical form: empty
// bands are dropped and a band equal to the one just above it (and touching
// it) extends that band instead of starting a new one.
class RegionBuilder {
 public:
  explicit RegionBuilder(Region& r) : r_(r) {}

  void AppendBand(int32_t top, int32_t bottom, std::span<const Region::Span> spans) {
    if (top >= bottom || spans.empty()) return;
    if (!r_.bands_.empty()) {
      Region::Band& last = r_.bands_.back();
      if (last.Bottom == top && last.SpanCount == spans.size() &&
          std::equal(spans.begin(), spans.end(), r_.spans_.begin() + last.FirstSpan)) {
        last.Bottom = bottom;
        return;
      }
    }
    Region::Band b;
    b.Top = top;
    b.Bottom = bottom;
    b.FirstSpan = static_cast<uint32_t>(r_.spans_.size());
    b.SpanCount = static_cast<uint32_t>(spans.size());
    r_.spans_.insert(r_.spans_.end(), spans.begin(), spans.end());
    r_.bands_.push_back(b);
  }

 private:
  Region& r_;
};

void RegionBandWriter::Append(int32_t top, int32_t bottom, std::span<const Region::Span> spans) {
  RegionBuilder(region_).AppendBand(top, bottom, spans);
}

namespace {

// Combines two sorted, disjoint span lists by a boolean operation on
// membership, producing a sorted, disjoint, gap-separated list.
template <class Op>
void CombineSpans(std::span<const Region::Span> a, std::span<const Region::Span> b, Op op,
                  std::vector<Region::Span>& out) {
  out.clear();
  size_t ia = 0, ib = 0;
  bool inA = false, inB = false;
  bool inOut = false;
  int32_t start = 0;
  // Walk the boundaries of both lists in x order.
  while (ia < a.size() * 2 || ib < b.size() * 2) {
    const int32_t xa = ia < a.size() * 2 ? ((ia & 1) ? a[ia / 2].Right : a[ia / 2].Left)
                                         : std::numeric_limits<int32_t>::max();
    const int32_t xb = ib < b.size() * 2 ? ((ib & 1) ? b[ib / 2].Right : b[ib / 2].Left)
                                         : std::numeric_limits<int32_t>::max();
    const int32_t x = std::min(xa, xb);
    if (xa == x) {
      inA = !(ia & 1);
      ++ia;
    }
    if (xb == x) {
      inB = !(ib & 1);
      ++ib;
    }
    const bool now = op(inA, inB);
    if (now != inOut) {
      if (now) {
        // Touching spans merge: reopen the previous span when it ends here.
        if (!out.empty() && out.back().Right == x) {
          start = out.back().Left;
          out.pop_back();
        } else {
          start = x;
        }
      } else {
        out.push_back({start, x});
      }
      inOut = now;
    }
  }
}

template <class Op>
Region Combine(const Region& a, const Region& b, Op op) {
  Region result;
  RegionBuilder builder(result);
  const auto ba = a.Bands();
  const auto bb = b.Bands();
  size_t ia = 0, ib = 0;
  std::vector<Region::Span> spans;
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // y is the top of the next interval to emit.
  int32_t y = std::numeric_limits<int32_t>::min();
  if (!ba.empty()) y = ba[0].Top;
  if (!bb.empty()) y = ba.empty() ? bb[0].Top : std::min(y, bb[0].Top);
  while (ia < ba.size() || ib < bb.size()) {
    // Skip bands that end at or above y.
    while (ia < ba.size() && ba[ia].Bottom <= y) ++ia;
    while (ib < bb.size() && bb[ib].Bottom <= y) ++ib;
    if (ia >= ba.size() && ib >= bb.size()) break;
    const bool aActive = ia < ba.size() && ba[ia].Top <= y;
    const bool bActive = ib < bb.size() && bb[ib].Top <= y;
    if (!aActive && !bActive) {
      // A gap in both: jump to the next band start.
      y = std::min(ia < ba.size() ? ba[ia].Top : kMax, ib < bb.size() ? bb[ib].Top : kMax);
      continue;
    }
    // The interval ends where any current band ends or a pending band begins.
    int32_t next = kMax;
    if (ia < ba.size()) next = std::min(next, aActive ? ba[ia].Bottom : ba[ia].Top);
    if (ib < bb.size()) next = std::min(next, bActive ? bb[ib].Bottom : bb[ib].Top);
    const std::span<const Region::Span> sa =
        aActive ? a.SpansOf(ba[ia]) : std::span<const Region::Span>();
    const std::span<const Region::Span> sb =
        bActive ? b.SpansOf(bb[ib]) : std::span<const Region::Span>();
    CombineSpans(sa, sb, op, spans);
    builder.AppendBand(y, next, spans);
    y = next;
  }
  return result;
}

}  // namespace

Region Region::FromRect(const Rect& r) {
  Region result;
  if (r.IsEmpty()) return result;
  const Span s{r.Left, r.Right};
  RegionBuilder(result).AppendBand(r.Top, r.Bottom, std::span<const Span>(&s, 1));
  return result;
}

namespace {

// Orders rectangles by Top, then Left, and lists the distinct y edges (tops
// and bottoms) in increasing order. When the rectangles span few rows (the
// transitions' pieces are cut to the frame), a counting sort by Top and a
// flag per row do it in time linear in rectangles plus rows; otherwise it
// falls back to comparison sorts.
void OrderForSweep(std::vector<Rect>& rects, std::vector<int32_t>& edges) {
  auto byTopLeft = [](const Rect& a, const Rect& b) {
    return a.Top < b.Top || (a.Top == b.Top && a.Left < b.Left);
  };
  int64_t yMin = std::numeric_limits<int32_t>::max(), yMax = std::numeric_limits<int32_t>::min();
  for (const Rect& r : rects) {
    yMin = std::min<int64_t>(yMin, r.Top);
    yMax = std::max<int64_t>(yMax, r.Bottom);
  }
  const int64_t rows = yMax - yMin;
  edges.clear();
  if (rows > static_cast<int64_t>(4 * rects.size()) + 4096) {
    std::sort(rects.begin(), rects.end(), byTopLeft);
    edges.reserve(rects.size() * 2);
    for (const Rect& r : rects) {
      edges.push_back(r.Top);
      edges.push_back(r.Bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return;
  }
  // Counting sort by Top; the order within one Top is kept, so pieces that
  // arrive left to right (as most builders add them) need no further work.
  const auto at = [yMin](int32_t y) { return static_cast<size_t>(int64_t{y} - yMin); };
  std::vector<uint32_t> start(static_cast<size_t>(rows) + 2, 0);
  std::vector<uint8_t> isEdge(static_cast<size_t>(rows) + 1, 0);
  for (const Rect& r : rects) {
    ++start[at(r.Top) + 1];
    isEdge[at(r.Top)] = 1;
    isEdge[at(r.Bottom)] = 1;
  }
  for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  std::vector<Rect> sorted(rects.size());
  for (const Rect& r : rects) sorted[start[at(r.Top)]++] = r;
  // start[t] is now the end of Top bucket t; sort each bucket by Left.
  size_t from = 0;
  for (size_t t = 0; t + 1 < start.size(); ++t) {
    const size_t to = start[t];
    if (to - from > 1) {
      auto b = sorted.begin() + static_cast<std::ptrdiff_t>(from);
      auto e = sorted.begin() + static_cast<std::ptrdiff_t>(to);
      if (!std::is_sorted(b, e, [](const Rect& x, const Rect& y) { return x.Left < y.Left; }))
        std::sort(b, e, [](const Rect& x, const Rect& y) { return x.Left < y.Left; });
    }
    from = to;
  }
  rects.swap(sorted);
  for (size_t i = 0; i < isEdge.size(); ++i)
    if (isEdge[i]) edges.push_back(static_cast<int32_t>(yMin + static_cast<int64_t>(i)));
}

}  // namespace

Region Region::FromRects(std::span<const Rect> rects) {
  Region result;
  std::vector<Rect> pending;
  pending.reserve(rects.size());
  for (const Rect& r : rects)
    if (!r.IsEmpty()) pending.push_back(r);
  if (pending.empty()) return result;

  // Sweep down the y edges. The active rectangles are kept sorted by Left,
  // so each interval's spans come out of one linear merge pass.
  std::vector<int32_t> edges;
  OrderForSweep(pending, edges);

  auto byLeft = [](const Rect& a, const Rect& b) { return a.Left < b.Left; };
  std::vector<Rect> active;
  std::vector<Span> spans;
  RegionBuilder builder(result);
  size_t next = 0;
  int32_t firstBottom = std::numeric_limits<int32_t>::max();  // earliest Bottom among active
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const int32_t y0 = edges[e], y1 = edges[e + 1];
    if (firstBottom <= y0) {
      std::erase_if(active, [y0](const Rect& r) { return r.Bottom <= y0; });
      firstBottom = std::numeric_limits<int32_t>::max();
      for (const Rect& r : active) firstBottom = std::min(firstBottom, r.Bottom);
    }
    const size_t firstNew = active.size();
    while (next < pending.size() && pending[next].Top == y0) {
      firstBottom = std::min(firstBottom, pending[next].Bottom);
      active.push_back(pending[next++]);
    }
    if (firstNew != 0 && firstNew != active.size())
      std::inplace_merge(active.begin(), active.begin() + static_cast<std::ptrdiff_t>(firstNew),
                         active.end(), byLeft);
    if (active.empty()) continue;
    spans.clear();
    for (const Rect& r : active) {
      if (!spans.empty() && r.Left <= spans.back().Right) {
        spans.back().Right = std::max(spans.back().Right, r.Right);
      } else {
        spans.push_back({r.Left, r.Right});
      }
    }
    builder.AppendBand(y0, y1, spans);
  }
  return result;
}

Region Region::United(const Region& o) const {
  return Combine(*this, o, [](bool a, bool b) { return a || b; });
}
Region Region::Intersected(const Region& o) const {
  return Combine(*this, o, [](bool a, bool b) { return a && b; });
}
Region Region::Xored(const Region& o) const {
  return Combine(*this, o, [](bool a, bool b) { return a != b; });
}
Region Region::Subtracted(const Region& o) const {
  return Combine(*this, o, [](bool a, bool b) { return a && !b; });
}

Region Region::Offsetted(int32_t dx, int32_t dy) const {
  // Coordinates are clamped to 32 bits; a shift that far moves the region
  // out of every bitmap anyway.
  auto shift = [](int32_t v, int32_t d) {
    const int64_t s = static_cast<int64_t>(v) + d;
    return static_cast<int32_t>(std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
  };
  Region result;
  RegionBuilder builder(result);
  std::vector<Span> spans;
  for (const Band& b : bands_) {
    spans.clear();
    for (const Span& s : SpansOf(b)) {
      const Span t{shift(s.Left, dx), shift(s.Right, dx)};
      if (t.Left >= t.Right) continue;
      if (!spans.empty() && spans.back().Right >= t.Left) {
        spans.back().Right = std::max(spans.back().Right, t.Right);
      } else {
        spans.push_back(t);
      }
    }
    const int32_t top = shift(b.Top, dy), bottom = shift(b.Bottom, dy);
    if (!result.bands_.empty() && top < result.bands_.back().Bottom) continue;  // clamped away
    builder.AppendBand(top, bottom, spans);
  }
  return result;
}

Rect Region::Bounds() const {
  if (bands_.empty()) return {};
  Rect r{std::numeric_limits<int32_t>::max(), bands_.front().Top,
         std::numeric_limits<int32_t>::min(), bands_.back().Bottom};
  for (const Band& b : bands_) {
    const auto s = SpansOf(b);
    r.Left = std::min(r.Left, s.front().Left);
    r.Right = std::max(r.Right, s.back().Right);
  }
  return r;
}

bool Region::Contains(Point p) const {
  auto band = std::upper_bound(bands_.begin(), bands_.end(), p.Y,
                               [](int32_t y, const Band& b) { return y < b.Bottom; });
  if (band == bands_.end() || band->Top > p.Y) return false;
  const auto spans = SpansOf(*band);
  auto span = std::upper_bound(spans.begin(), spans.end(), p.X,
                               [](int32_t x, const Span& s) { return x < s.Right; });
  return span != spans.end() && span->Left <= p.X;
}

int64_t Region::Area() const {
  int64_t area = 0;
  for (const Band& b : bands_) {
    int64_t w = 0;
    for (const Span& s : SpansOf(b)) w += static_cast<int64_t>(s.Right) - s.Left;
    area += w * (static_cast<int64_t>(b.Bottom) - b.Top);
  }
  return area;
}

bool Region::SelfCheck() const {
  uint64_t expectedFirst = 0;
  for (size_t i = 0; i < bands_.size(); ++i) {
    const Band& b = bands_[i];
    if (b.Top >= b.Bottom || b.SpanCount == 0) return false;
    if (b.FirstSpan != expectedFirst) return false;
    if (static_cast<uint64_t>(b.FirstSpan) + b.SpanCount > spans_.size()) return false;
    expectedFirst += b.SpanCount;
    const auto s = SpansOf(b);
    for (size_t j = 0; j < s.size(); ++j) {
      if (s[j].Left >= s[j].Right) return false;
      if (j > 0 && s[j - 1].Right >= s[j].Left) return false;
    }
    if (i > 0) {
      const Band& p = bands_[i - 1];
      if (p.Bottom > b.Top) return false;
      if (p.Bottom == b.Top && p.SpanCount == b.SpanCount) {
        const auto ps = SpansOf(p);
        if (std::equal(ps.begin(), ps.end(), s.begin())) return false;
      }
    }
  }
  return expectedFirst == spans_.size();
}

std::ostream& operator<<(std::ostream& os, const Region& r) {
  os << '{';
  int count = 0;
  r.ForEachRect([&](const Rect& rect) {
    if (count < Region::kPrintedRects) os << (count ? " " : "") << rect;
    ++count;
  });
  if (count > Region::kPrintedRects) os << " ... " << count - Region::kPrintedRects << " more";
  return os << '}';
}

}  // namespace orbel
