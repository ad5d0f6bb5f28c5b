// Point, Size and Rect: small value types for the picture show's geometry.
//
// Rect edges follow the platform's convention, decided once here: Left and
// Top are inside, Right and Bottom are exclusive, so (0, 0, W, H) covers a
// W x H bitmap exactly and Width() is Right - Left. A Rect may be "inverted"
// (Right < Left): the placement formulas produce such rectangles and callers
// clip them; IsEmpty() is true for them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

namespace orbel {

struct Point {
  int32_t X = 0;
  int32_t Y = 0;
  friend constexpr bool operator==(Point, Point) = default;
  friend std::ostream& operator<<(std::ostream& os, Point p) {
    return os << '(' << p.X << ',' << p.Y << ')';
  }
};

struct Size {
  int32_t Width = 0;
  int32_t Height = 0;
  friend constexpr bool operator==(Size, Size) = default;
  friend std::ostream& operator<<(std::ostream& os, Size s) {
    return os << s.Width << 'x' << s.Height;
  }
};

struct Rect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  static constexpr Rect FromSize(Size s) { return {0, 0, s.Width, s.Height}; }
  static constexpr Rect FromXYWH(int32_t x, int32_t y, int32_t w, int32_t h) {
    return {x, y, x + w, y + h};
  }

  constexpr int32_t Width() const { return Right - Left; }
  constexpr int32_t Height() const { return Bottom - Top; }
  constexpr Size GetSize() const { return {Width(), Height()}; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool Contains(Point p) const {
    return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
  }

  constexpr void Offset(int32_t dx, int32_t dy) {
    Left += dx;
    Right += dx;
    Top += dy;
    Bottom += dy;
  }
  [[nodiscard]] constexpr Rect Offsetted(int32_t dx, int32_t dy) const {
    Rect r = *this;
    r.Offset(dx, dy);
    return r;
  }

  // Set intersection; the result of disjoint rectangles is empty (it may be
  // inverted, so test it with IsEmpty()).
  constexpr void Intersect(const Rect& o) {
    Left = std::max(Left, o.Left);
    Top = std::max(Top, o.Top);
    Right = std::min(Right, o.Right);
    Bottom = std::min(Bottom, o.Bottom);
  }
  [[nodiscard]] constexpr Rect Intersected(const Rect& o) const {
    Rect r = *this;
    r.Intersect(o);
    return r;
  }

  // The bounding box of both, edges taken as they are (an empty or
  // inverted rectangle still moves them).
  constexpr void Bound(const Rect& o) {
    Left = std::min(Left, o.Left);
    Top = std::min(Top, o.Top);
    Right = std::max(Right, o.Right);
    Bottom = std::max(Bottom, o.Bottom);
  }
  [[nodiscard]] constexpr Rect Bounded(const Rect& o) const {
    Rect r = *this;
    r.Bound(o);
    return r;
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << '(' << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << ')';
  }
};

// A rectangle at fractional coordinates: a view into a bitmap that moves
// by less than a pixel from one frame to the next. X and Y are its top-left
// corner, in the bitmap's pixel units (pixel i covers [i, i + 1)).
struct RectF {
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
  friend constexpr bool operator==(const RectF&, const RectF&) = default;
  friend std::ostream& operator<<(std::ostream& os, const RectF& r) {
    return os << '(' << r.X << ',' << r.Y << ' ' << r.Width << 'x' << r.Height << ')';
  }
};

// Appends the parts of r outside cut to out: r itself when they do not
// meet, else up to four bands (above, below, then left and right of the
// overlap) that do not overlap each other.
inline void AppendRectsOutside(const Rect& r, const Rect& cut, std::vector<Rect>& out) {
  const Rect i = r.Intersected(cut);
  if (i.IsEmpty()) {
    out.push_back(r);
    return;
  }
  if (r.Top < i.Top) out.push_back({r.Left, r.Top, r.Right, i.Top});
  if (i.Bottom < r.Bottom) out.push_back({r.Left, i.Bottom, r.Right, r.Bottom});
  if (r.Left < i.Left) out.push_back({r.Left, i.Top, i.Left, i.Bottom});
  if (i.Right < r.Right) out.push_back({i.Right, i.Top, r.Right, i.Bottom});
}

}  // namespace orbel
