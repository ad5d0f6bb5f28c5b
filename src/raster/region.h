// Region: an exact set of pixels, the clip shape of the region-shaped
// transitions.
//
// Representation (the invariant SelfCheck() verifies):
//
//   y ->  band 0: [Top0, Bottom0)   spans  [l, r) [l, r) ...
//         band 1: [Top1, Bottom1)   spans  [l, r) ...
//
//   * bands are sorted by Top, do not overlap (Bottom_i <= Top_{i+1}) and are
//     never empty (Top < Bottom, at least one span);
//   * the spans of a band are sorted, non-empty (l < r) and disjoint with a
//     gap between them (r_i < l_{i+1}: touching spans are merged);
//   * two vertically adjacent bands (Bottom_i == Top_{i+1}) never hold the
//     same spans: they are merged into one.
//
// So every set of pixels has exactly one representation, and equality of
// regions is equality of their arrays. Building from many rectangles is one
// sweep over their edges (FromRects), not one union per rectangle.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <utility>
#include <vector>

#include "raster/geometry.h"

namespace orbel {

class Region {
 public:
  struct Span {
    int32_t Left = 0, Right = 0;  // [Left, Right)
    friend constexpr bool operator==(Span, Span) = default;
  };
  struct Band {
    int32_t Top = 0, Bottom = 0;  // [Top, Bottom)
    uint32_t FirstSpan = 0, SpanCount = 0;
    friend constexpr bool operator==(const Band&, const Band&) = default;
  };

  Region() = default;  // the empty set
  static Region FromRect(const Rect& r);
  // Union of all rectangles (empty or inverted ones add nothing).
  static Region FromRects(std::span<const Rect> rects);

  [[nodiscard]] Region United(const Region& o) const;
  [[nodiscard]] Region Intersected(const Region& o) const;
  [[nodiscard]] Region Xored(const Region& o) const;
  [[nodiscard]] Region Subtracted(const Region& o) const;
  [[nodiscard]] Region Offsetted(int32_t dx, int32_t dy) const;

  bool IsEmpty() const { return bands_.empty(); }
  Rect Bounds() const;
  bool Contains(Point p) const;
  // Number of pixels (for tests and coverage properties).
  int64_t Area() const;

  std::span<const Band> Bands() const { return bands_; }
  std::span<const Span> SpansOf(const Band& b) const {
    return std::span<const Span>(spans_).subspan(b.FirstSpan, b.SpanCount);
  }
  // Calls f(Rect) for every band x span rectangle, top to bottom, left to right.
  template <class F>
  void ForEachRect(F&& f) const {
    for (const Band& b : bands_)
      for (const Span& s : SpansOf(b)) f(Rect{s.Left, b.Top, s.Right, b.Bottom});
  }

  bool SelfCheck() const;
  // As its rectangles in ForEachRect order, "{(0,0,2,1) (3,0,4,1)}"; after
  // kPrintedRects of them only the count of the rest, so a failing test
  // shows the shape without flooding the log.
  static constexpr int kPrintedRects = 64;
  friend std::ostream& operator<<(std::ostream& os, const Region& r);
  friend bool operator==(const Region& a, const Region& b) {
    if (a.bands_.size() != b.bands_.size()) return false;
    for (size_t i = 0; i < a.bands_.size(); ++i) {
      const Band &x = a.bands_[i], &y = b.bands_[i];
      if (x.Top != y.Top || x.Bottom != y.Bottom || x.SpanCount != y.SpanCount) return false;
      auto sx = a.SpansOf(x), sy = b.SpansOf(y);
      for (size_t j = 0; j < sx.size(); ++j)
        if (!(sx[j] == sy[j])) return false;
    }
    return true;
  }

 private:
  std::vector<Band> bands_;
  std::vector<Span> spans_;
  friend class RegionBuilder;
};

// Builds a region band by band, for shapes whose rows are known directly
// (no sweep over rectangles). Bands come top to bottom without overlapping;
// each band's spans are sorted, non-empty and separated by gaps. Empty bands
// are dropped and a band equal to the touching one above extends it, so the
// result is in the canonical form.
class RegionBandWriter {
 public:
  void Append(int32_t top, int32_t bottom, std::span<const Region::Span> spans);
  [[nodiscard]] Region Take() { return std::move(region_); }

 private:
  Region region_;
};

}  // namespace orbel
