#include "raster/region_shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orbel {
namespace {

int64_t Clamp(int64_t v) { return std::clamp<int64_t>(v, -kShapeCoordLimit, kShapeCoordLimit); }

// Floor and ceiling of a / b for b > 0 (C++ division truncates toward zero).
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Unsigned 128-bit products, only for comparing t^2 * C with A * B exactly
// when each factor stays below 2^62. (No __int128 on the 32-bit targets.)
struct U128 {
  uint64_t Hi, Lo;
};
U128 Mul(uint64_t a, uint64_t b) {
  const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & 0xFFFFFFFFu)};
}
bool LessOrEqual(U128 a, U128 b) { return a.Hi < b.Hi || (a.Hi == b.Hi && a.Lo <= b.Lo); }

// Largest t >= 0 with t^2 * c <= ab (c > 0), where ab = a * b.
int64_t MaxReach(uint64_t a, uint64_t b, uint64_t c) {
  const U128 ab = Mul(a, b);
  const long double estimate =
      std::sqrt(static_cast<long double>(a) * static_cast<long double>(b) / c);
  int64_t t = static_cast<int64_t>(estimate);
  auto fits = [&](int64_t v) {
    return LessOrEqual(Mul(static_cast<uint64_t>(v) * static_cast<uint64_t>(v), c), ab);
  };
  // The estimate is within a step or two of the answer; settle it exactly.
  while (t > 0 && !fits(t)) --t;
  while (fits(t + 1)) ++t;
  return t;
}

// Appends [left, right) x [y, y + 1), merged into the previous rectangle when
// that one is the same span on the row above (straight parts of a shape then
// cost one rectangle instead of one per row).
void EmitRowSpan(int64_t left, int64_t right, int64_t y, std::vector<Rect>& out) {
  if (left >= right) return;
  const auto l = static_cast<int32_t>(left), r = static_cast<int32_t>(right),
             t = static_cast<int32_t>(y);
  if (!out.empty()) {
    Rect& last = out.back();
    if (last.Left == l && last.Right == r && last.Bottom == t) {
      last.Bottom = t + 1;
      return;
    }
  }
  out.push_back(Rect{l, t, r, t + 1});
}

}  // namespace

void AppendRoundRectRects(const Rect& r, int32_t ellipseWidth, int32_t ellipseHeight,
                          const Rect& clip, std::vector<Rect>& out) {
  const int64_t L = Clamp(r.Left), T = Clamp(r.Top), R = Clamp(r.Right), B = Clamp(r.Bottom);
  if (R <= L || B <= T) return;
  const int64_t ew = std::clamp<int64_t>(ellipseWidth, 0, R - L);
  const int64_t eh = std::clamp<int64_t>(ellipseHeight, 0, B - T);
  const int64_t xFrom = std::max<int64_t>(L, clip.Left), xTo = std::min<int64_t>(R, clip.Right);
  const int64_t yFrom = std::max<int64_t>(T, clip.Top), yTo = std::min<int64_t>(B, clip.Bottom);
  if (xFrom >= xTo || yFrom >= yTo) return;
  if (ew == 0 || eh == 0) {
    out.push_back(Rect{static_cast<int32_t>(xFrom), static_cast<int32_t>(yFrom),
                       static_cast<int32_t>(xTo), static_cast<int32_t>(yTo)});
    return;
  }
  // Work in doubled coordinates so that pixel centres (2x + 1) and the
  // ellipse centres (2L + ew, ...) are integers; the ellipse's semi-axes are
  // then ew and eh. A centre at horizontal distance t from the corner
  // ellipse's centre and vertical distance v is inside when
  //   t^2 * eh^2 + v^2 * ew^2 <= ew^2 * eh^2.
  const int64_t cxLeft = 2 * L + ew, cxRight = 2 * R - ew;
  const int64_t cyTop = 2 * T + eh, cyBottom = 2 * B - eh;
  const auto a = static_cast<uint64_t>(ew * ew), c = static_cast<uint64_t>(eh * eh);
  for (int64_t y = yFrom; y < yTo; ++y) {
    const int64_t Y = 2 * y + 1;
    int64_t left = L, right = R;
    const int64_t v = Y < cyTop ? cyTop - Y : (Y > cyBottom ? Y - cyBottom : 0);
    if (v > 0) {
      const int64_t t = MaxReach(a, c - static_cast<uint64_t>(v * v), c);
      left = std::max(L, CeilDiv(cxLeft - t - 1, 2));         // 2x + 1 >= cxLeft - t
      right = std::min(R, FloorDiv(cxRight + t - 1, 2) + 1);  // 2x + 1 <= cxRight + t
    }
    EmitRowSpan(std::max(left, xFrom), std::min(right, xTo), y, out);
  }
}

void AppendPolygonRects(std::span<const Point> points, const Rect& clip, std::vector<Rect>& out) {
  if (points.size() < 3) return;
  struct Edge {
    int64_t X0, Y0, X1, Y1;  // Y0 < Y1
    int Dir;                 // +1 downward, -1 upward
  };
  std::vector<Edge> edges;
  edges.reserve(points.size());
  int64_t yMin = kShapeCoordLimit, yMax = -kShapeCoordLimit;
  for (size_t i = 0; i < points.size(); ++i) {
    const Point& p = points[i];
    const Point& q = points[(i + 1) % points.size()];
    const int64_t px = Clamp(p.X), py = Clamp(p.Y), qx = Clamp(q.X), qy = Clamp(q.Y);
    yMin = std::min(yMin, py);
    yMax = std::max(yMax, py);
    if (py == qy) continue;  // a horizontal edge never crosses a row's centre line
    if (py < qy)
      edges.push_back({px, py, qx, qy, +1});
    else
      edges.push_back({qx, qy, px, py, -1});
  }
  const int64_t yFrom = std::max<int64_t>(yMin, clip.Top),
                yTo = std::min<int64_t>(yMax, clip.Bottom);
  if (edges.empty() || yFrom >= yTo || clip.Left >= clip.Right) return;

  std::vector<std::pair<int64_t, int>> crossings;
  crossings.reserve(edges.size());
  for (int64_t y = yFrom; y < yTo; ++y) {
    // The row's centre line y + 0.5 never meets a vertex (vertices have
    // integer y), so every edge either crosses it once or not at all.
    crossings.clear();
    for (const Edge& e : edges) {
      if (y < e.Y0 || y >= e.Y1) continue;
      // First pixel whose centre lies at or right of the crossing:
      // ceil(crossX - 0.5), crossX = X0 + (y + 0.5 - Y0) * (X1 - X0) / (Y1 - Y0).
      const int64_t dy = e.Y1 - e.Y0;
      const int64_t num = 2 * e.X0 * dy + (2 * (y - e.Y0) + 1) * (e.X1 - e.X0) - dy;
      crossings.emplace_back(CeilDiv(num, 2 * dy), e.Dir);
    }
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    int64_t start = 0;
    for (const auto& [x, dir] : crossings) {
      if (winding == 0) start = x;
      winding += dir;
      if (winding == 0) {
        const int64_t l = std::max<int64_t>(start, clip.Left), r = std::min<int64_t>(x, clip.Right);
        if (l < r)
          out.push_back(Rect{static_cast<int32_t>(l), static_cast<int32_t>(y),
                             static_cast<int32_t>(r), static_cast<int32_t>(y + 1)});
      }
    }
  }
}

}  // namespace orbel
