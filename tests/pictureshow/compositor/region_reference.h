// Plain statements of the region-shaped styles, for checking the engine's
// builders against.
//
// A Mask is one flag per frame pixel. The deterministic styles are painted
// into it straight from their rules: rectangles and stripes by per-pixel
// formulas, rounded rectangles and triangles by testing each pixel centre
// against the shape with exact integer arithmetic (the pixel rule the shape
// functions document: a pixel belongs to a shape when its centre does; on a
// slanted edge the left end of a row's run is inside, the right end outside).
// The random styles are replayed: their rules' rectangles are listed in the
// order the rules draw random numbers, then painted. Nothing here is fast or
// clever on purpose.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/muldiv.h"
#include "base/random.h"
#include "pictureshow/compositor/frame_quantities.h"
#include "raster/region.h"

namespace orbel::test {

struct Mask {
  int32_t W = 0, H = 0;
  std::vector<uint8_t> Px;

  Mask(int32_t w, int32_t h) : W(w), H(h), Px(static_cast<size_t>(w) * h, 0) {}

  bool At(int32_t x, int32_t y) const { return Px[static_cast<size_t>(y) * W + x] != 0; }
  void Set(int32_t x, int32_t y) { Px[static_cast<size_t>(y) * W + x] = 1; }

  // Right and bottom exclusive; whatever lies outside the frame is dropped.
  void PaintRect(int64_t l, int64_t t, int64_t r, int64_t b) {
    for (int64_t y = std::max<int64_t>(t, 0); y < std::min<int64_t>(b, H); ++y)
      for (int64_t x = std::max<int64_t>(l, 0); x < std::min<int64_t>(r, W); ++x)
        Set(static_cast<int32_t>(x), static_cast<int32_t>(y));
  }

  // Rounded rectangle: an ellipse wider or higher than the rectangle is
  // limited to it; a zero ellipse leaves the plain rectangle. Pixel centres
  // are compared in doubled coordinates, where they are integers.
  void PaintRoundRect(int64_t L, int64_t T, int64_t R, int64_t B, int64_t ew, int64_t eh) {
    if (R <= L || B <= T) return;
    ew = std::clamp<int64_t>(ew, 0, R - L);
    eh = std::clamp<int64_t>(eh, 0, B - T);
    for (int64_t y = std::max<int64_t>(T, 0); y < std::min<int64_t>(B, H); ++y)
      for (int64_t x = std::max<int64_t>(L, 0); x < std::min<int64_t>(R, W); ++x) {
        bool inside = true;
        if (ew > 0 && eh > 0) {
          const int64_t X = 2 * x + 1, Y = 2 * y + 1;
          const int64_t t = std::max({2 * L + ew - X, X - (2 * R - ew), int64_t{0}});
          const int64_t v = std::max({2 * T + eh - Y, Y - (2 * B - eh), int64_t{0}});
          inside = t * t * eh * eh + v * v * ew * ew <= ew * ew * eh * eh;
        }
        if (inside) Set(static_cast<int32_t>(x), static_cast<int32_t>(y));
      }
  }

  // Filled triangle by the non-zero winding rule: a pixel is inside when the
  // edges crossing its row's centre line at or left of its centre do not
  // cancel out.
  void PaintTriangle(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3) {
    struct Edge {
      int64_t X0, Y0, X1, Y1;  // Y0 < Y1
      int Dir;
    };
    std::vector<Edge> edges;
    const int64_t px[] = {x1, x2, x3}, py[] = {y1, y2, y3};
    for (int i = 0; i < 3; ++i) {
      const int k = (i + 1) % 3;
      if (py[i] < py[k]) edges.push_back({px[i], py[i], px[k], py[k], 1});
      if (py[i] > py[k]) edges.push_back({px[k], py[k], px[i], py[i], -1});
    }
    const int64_t top = std::max<int64_t>(std::min({y1, y2, y3}), 0);
    const int64_t bottom = std::min<int64_t>(std::max({y1, y2, y3}), H);
    const int64_t left = std::max<int64_t>(std::min({x1, x2, x3}), 0);
    const int64_t right = std::min<int64_t>(std::max({x1, x2, x3}), W);
    for (int64_t y = top; y < bottom; ++y)
      for (int64_t x = left; x < right; ++x) {
        int winding = 0;
        for (const Edge& e : edges) {
          if (y < e.Y0 || y >= e.Y1) continue;
          const int64_t dy = e.Y1 - e.Y0;
          // crossing x <= x + 0.5, both sides times 2 * dy
          if (2 * e.X0 * dy + (2 * (y - e.Y0) + 1) * (e.X1 - e.X0) <= (2 * x + 1) * dy)
            winding += e.Dir;
        }
        if (winding != 0) Set(static_cast<int32_t>(x), static_cast<int32_t>(y));
      }
  }

  static Mask Of(const std::optional<Region>& region, int32_t w, int32_t h) {
    Mask m(w, h);
    if (region)
      region->ForEachRect([&](const Rect& r) { m.PaintRect(r.Left, r.Top, r.Right, r.Bottom); });
    return m;
  }

  int64_t Count() const { return std::count(Px.begin(), Px.end(), uint8_t{1}); }
};

// "" when equal, else the first differing pixel.
inline std::string FirstDifference(const Mask& engine, const Mask& reference) {
  if (engine.Px == reference.Px) return "";
  for (int32_t y = 0; y < engine.H; ++y)
    for (int32_t x = 0; x < engine.W; ++x)
      if (engine.At(x, y) != reference.At(x, y)) {
        std::ostringstream os;
        os << "pixel (" << x << ',' << y << ") is " << (engine.At(x, y) ? "in" : "not in")
           << " the region, the rule says " << (reference.At(x, y) ? "in" : "out");
        return os.str();
      }
  return "";
}

// Interlaced 5-pixel stripes at a 10-pixel pitch, stated per pixel: the
// "first set" of rows is y mod 10 < 5, of columns x mod 10 < 5.
inline void PaintStripes(Mask& m, int64_t xLen, int64_t yLen, int64_t snap, int rowMode,
                         int colMode) {
  const int64_t W = m.W, H = m.H;
  auto covered = [](bool first, int64_t along, int64_t size, int64_t len, int64_t snap, int mode) {
    if (mode == 0) return false;
    if (len > size) {
      if (first) return true;
      if (mode == 1 || mode == 4) return along >= 2 * size - len;  // from the far edge
      if (mode == 2 || mode == 5) return along < len - size;       // from the near edge
      return false;
    }
    if (len + snap > size) len = size;
    switch (mode) {
      case 1:
      case 5: return first && along >= size - len;
      case 2:
      case 4: return first && along < len;
      case 3: return first ? along >= size - len : along < len;
      default: return false;
    }
  };
  for (int64_t y = 0; y < H; ++y)
    for (int64_t x = 0; x < W; ++x)
      if (covered(y % 10 < 5, x, W, xLen, snap, rowMode) ||
          covered(x % 10 < 5, y, H, yLen, snap, colMode))
        m.Set(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

// The deterministic region styles: curved wipes, stripes, triangles.
inline bool IsDeterministicRegionStyle(int style) {
  return (style >= 58 && style <= 64) || (style >= 69 && style <= 75) ||
         (style >= 80 && style <= 99) || (style >= 110 && style <= 117);
}

inline Mask ReferenceDeterministic(int style, const FrameQuantities& q) {
  const int64_t W = q.W, H = q.H, dx = q.dx, dy = q.dy, N = q.N, W2 = q.W2, H2 = q.H2;
  Mask m(q.W, q.H);
  switch (style) {
    case 58: m.PaintRoundRect(-2 * W, -5, 2 * dx, H + 5, 2 * W, 2 * W); break;
    case 59: m.PaintRoundRect(W - 2 * dx, -5, 3 * W, H + 5, 2 * W, 2 * W); break;
    case 69: m.PaintRoundRect(-5, -2 * H, W + 5, 2 * dy, 2 * H, 2 * H); break;
    case 70: m.PaintRoundRect(-5, H - 2 * dy, W + 5, 3 * H, 2 * H, 2 * H); break;
    case 80: m.PaintRoundRect(-2 * W, -2 * H, 2 * dx, 2 * dy, 2 * W, 2 * H); break;
    case 81: m.PaintRoundRect(W - 2 * dx, -2 * H, 3 * W, 2 * dy, 2 * W, 2 * H); break;
    case 82: m.PaintRoundRect(-2 * W, H - 2 * dy, 2 * dx, 3 * H, 2 * W, 2 * H); break;
    case 83: m.PaintRoundRect(W - 2 * dx, H - 2 * dy, 3 * W, 3 * H, 2 * H, 2 * H); break;
    case 84:
      m.PaintRoundRect(W2 - dx, H2 - dy, W2 + dx, H2 + dy, (9 * dx) / 5, (9 * dy) / 5);
      break;
    case 85: {
      Mask box(q.W, q.H);
      box.PaintRoundRect(dx - W2, dy - H2, (3 * W) / 2 - dx, (3 * H) / 2 - dy, (9 * (W - dx)) / 5,
                         (9 * (H - dy)) / 5);
      for (size_t i = 0; i < m.Px.size(); ++i) m.Px[i] = box.Px[i] ^ 1;  // frame xor box
      break;
    }
    case 60: PaintStripes(m, 2 * dx, 0, N, 1, 0); break;
    case 61: PaintStripes(m, 2 * dx, 0, N, 2, 0); break;
    case 62: PaintStripes(m, 2 * dx, 0, N, 4, 0); break;
    case 63: PaintStripes(m, 2 * dx, 0, N, 5, 0); break;
    case 64: PaintStripes(m, dx, 0, 0, 3, 0); break;
    case 71: PaintStripes(m, 0, 2 * dy, N, 0, 1); break;
    case 72: PaintStripes(m, 0, 2 * dy, N, 0, 2); break;
    case 73: PaintStripes(m, 0, 2 * dy, N, 0, 4); break;
    case 74: PaintStripes(m, 0, 2 * dy, N, 0, 5); break;
    case 75: PaintStripes(m, 0, dy, 0, 0, 3); break;
    case 86: PaintStripes(m, 2 * dx, 2 * dy, N, 1, 1); break;
    case 87: PaintStripes(m, 2 * dx, 2 * dy, N, 1, 2); break;
    case 88: PaintStripes(m, 2 * dx, 2 * dy, N, 2, 1); break;
    case 89: PaintStripes(m, 2 * dx, 2 * dy, N, 2, 2); break;
    case 90: PaintStripes(m, 2 * dx, 2 * dy, N, 4, 4); break;
    case 91: PaintStripes(m, 2 * dx, 2 * dy, N, 4, 5); break;
    case 92: PaintStripes(m, 2 * dx, 2 * dy, N, 5, 4); break;
    case 93: PaintStripes(m, 2 * dx, 2 * dy, N, 5, 5); break;
    case 94: PaintStripes(m, dx, dy, N, 1, 3); break;
    case 95: PaintStripes(m, dx, dy, N, 2, 3); break;
    case 96: PaintStripes(m, dx, dy, N, 3, 1); break;
    case 97: PaintStripes(m, dx, dy, N, 3, 2); break;
    case 98: PaintStripes(m, dx, dy, 0, 3, 3); break;
    case 99: {
      Mask other(q.W, q.H);
      PaintStripes(m, 2 * dx, 2 * dy, N, 1, 1);
      PaintStripes(other, 2 * dx, 2 * dy, N, 2, 2);
      for (size_t i = 0; i < m.Px.size(); ++i) m.Px[i] &= other.Px[i];
      break;
    }
    case 110: m.PaintTriangle(0, 0, 2 * dx, 0, 0, 2 * dy); break;
    case 111: m.PaintTriangle(W, 0, W - 2 * dx, 0, W, 2 * dy); break;
    case 112: m.PaintTriangle(0, H, 2 * dx, H, 0, H - 2 * dy); break;
    case 113: m.PaintTriangle(W, H, W - 2 * dx, H, W, H - 2 * dy); break;
    case 114:
      m.PaintTriangle(0, H, 0, 0, dx, H);
      m.PaintTriangle(W, H, W, 0, W - dx, 0);
      break;
    case 115:
      m.PaintTriangle(W, 0, 0, 0, W, dy);
      m.PaintTriangle(W, H, 0, H, 0, H - dy);
      break;
    case 116:
      m.PaintTriangle(W2, H2, 0, H, 0, H - dy);
      m.PaintTriangle(0, 0, dx, 0, W2, H2);
      m.PaintTriangle(W - dx, H, W2, H2, W, H);
      m.PaintTriangle(W2, H2, W, 0, W, dy);
      break;
    case 117: {
      const int64_t s = dx / 5, e = MulDiv(static_cast<int32_t>(s), q.H, q.W);
      for (int64_t i = 0; i < 10; ++i)
        for (int64_t j = 0; j < 10; ++j) {
          const int64_t x0 = (j * W) / 10, y0 = (i * H) / 10;
          m.PaintTriangle(x0, y0, x0 + s, y0, x0, y0 + e);
        }
      break;
    }
    default: break;
  }
  return m;
}

// ---- Replays of the random styles ----------------------------------------

struct RefRect {
  int64_t L, T, R, B;
};

// The ragged bands' rectangles, drawing from the process-wide generator in
// the rule's order: per band r1, r2 (modes 1, 2) or r1 to r4, rows first.
inline std::vector<RefRect> ReplayRaggedBands(int64_t xLen, int64_t yLen, int64_t W, int64_t H,
                                              int rowMode, int colMode) {
  std::vector<RefRect> out;
  auto draw = [](int64_t j) { return int64_t{Random(static_cast<int32_t>(j))}; };
  if (rowMode != 0) {
    const int64_t j = xLen < W ? W / 7 : 0;
    for (int64_t y = 0; y < H; y += 5) {
      const int64_t b = y + 5 + H % 5;
      const int64_t r1 = draw(j), r2 = draw(j);
      if (rowMode == 1) {
        out.push_back({W - xLen + r1 - r2, y, W, b});
      } else if (rowMode == 2) {
        out.push_back({0, y, xLen + r1 - r2, b});
      } else {
        const int64_t r3 = draw(j), r4 = draw(j);
        if (rowMode == 3) {
          out.push_back({(W - xLen + r1 - r2) / 2, y, W / 2, b});
          out.push_back({W / 2, y, (W + xLen + r3 - r4) / 2, b});
        } else {
          out.push_back({W - (xLen + r1 - r2) / 2, y, W, b});
          out.push_back({0, y, (xLen + r3 - r4) / 2, b});
        }
      }
    }
  }
  if (colMode != 0) {
    const int64_t j = yLen < H ? H / 7 : 0;
    for (int64_t x = 0; x < W; x += 5) {
      const int64_t e = x + 5 + W % 5;
      const int64_t r1 = draw(j), r2 = draw(j);
      if (colMode == 1) {
        out.push_back({x, H - yLen + r1 - r2, e, H});
      } else if (colMode == 2) {
        out.push_back({x, 0, e, yLen + r1 - r2});
      } else {
        const int64_t r3 = draw(j), r4 = draw(j);
        if (colMode == 3) {
          out.push_back({x, (H - yLen + r1 - r2) / 2, e, H / 2});
          out.push_back({x, H / 2, e, (H + yLen + r3 - r4) / 2});
        } else {
          out.push_back({x, H - (yLen + r1 - r2) / 2, e, H});
          out.push_back({x, 0, e, (yLen + r3 - r4) / 2});
        }
      }
    }
  }
  return out;
}

// The eroded edge: per band the solid piece, then for k = K down to 1 one
// draw Random(k); the block k places ahead is taken when the draw is at most
// p (1 within the threshold, else 0).
inline std::vector<RefRect> ReplayErodedEdge(int64_t xLen, int64_t yLen, int64_t W, int64_t H,
                                             int rowMode, int colMode) {
  std::vector<RefRect> out;
  auto pass = [&](int64_t len, int64_t size, int64_t across, int mode, bool rows) {
    const int64_t E = len < size ? size / 10 : 0;
    const int64_t s = std::max<int64_t>(E / 20, 2), K = E / s, T = ((3 * E) / s) / 4;
    for (int64_t a = 0; a < across; a += s / 2) {
      std::vector<std::array<int64_t, 2>> spans;  // [from, to) along the pass
      spans.push_back(mode == 1 ? std::array<int64_t, 2>{size - len, size}
                                : std::array<int64_t, 2>{0, len});
      for (int64_t k = K; k >= 1; --k) {
        const int64_t p = k <= T ? 1 : 0;
        if (Random(static_cast<int32_t>(k)) > p) continue;
        if (mode == 1) {
          const int64_t from = size - len - k * s;
          spans.push_back({from, from + s});
        } else {
          const int64_t to = len + k * s;
          spans.push_back({to - s, to});
        }
      }
      for (const auto& sp : spans)
        out.push_back(rows ? RefRect{sp[0], a, sp[1], a + s} : RefRect{a, sp[0], a + s, sp[1]});
    }
  };
  if (rowMode != 0) pass(xLen, W, H, rowMode, true);
  if (colMode != 0) pass(yLen, H, W, colMode, false);
  return out;
}

inline std::vector<RefRect> ReplayDissolve(int64_t W, int64_t H, int64_t percent) {
  std::vector<RefRect> out;
  const int64_t d = std::max<int64_t>(std::min(W, H) / 50 + percent / 10, 1);
  for (int64_t x = 0; x < W; x += d)
    for (int64_t y = 0; y < H; y += d)
      if (Random(100) < percent) out.push_back({x - d, y - d, x + d, y + d});
  return out;
}

inline Mask Paint(const std::vector<RefRect>& rects, int32_t w, int32_t h) {
  Mask m(w, h);
  for (const RefRect& r : rects) m.PaintRect(r.L, r.T, r.R, r.B);
  return m;
}

// The replayed rectangles of a random region style at this position.
inline std::vector<RefRect> ReplayRandomStyle(int style, const FrameQuantities& q, int progress) {
  struct Ragged {
    int Style;
    bool Rows, Cols;
    int RowMode, ColMode;
  };
  static constexpr Ragged kRagged[] = {
      {.Style = 65, .Rows = true, .Cols = false, .RowMode = 1, .ColMode = 0},
      {.Style = 66, .Rows = true, .Cols = false, .RowMode = 2, .ColMode = 0},
      {.Style = 67, .Rows = true, .Cols = false, .RowMode = 3, .ColMode = 0},
      {.Style = 68, .Rows = true, .Cols = false, .RowMode = 4, .ColMode = 0},
      {.Style = 76, .Rows = false, .Cols = true, .RowMode = 0, .ColMode = 1},
      {.Style = 77, .Rows = false, .Cols = true, .RowMode = 0, .ColMode = 2},
      {.Style = 78, .Rows = false, .Cols = true, .RowMode = 0, .ColMode = 3},
      {.Style = 79, .Rows = false, .Cols = true, .RowMode = 0, .ColMode = 4},
      {.Style = 100, .Rows = true, .Cols = true, .RowMode = 1, .ColMode = 1},
      {.Style = 101, .Rows = true, .Cols = true, .RowMode = 1, .ColMode = 2},
      {.Style = 102, .Rows = true, .Cols = true, .RowMode = 2, .ColMode = 1},
      {.Style = 103, .Rows = true, .Cols = true, .RowMode = 2, .ColMode = 2},
      {.Style = 104, .Rows = true, .Cols = true, .RowMode = 1, .ColMode = 3},
      {.Style = 105, .Rows = true, .Cols = true, .RowMode = 2, .ColMode = 3},
      {.Style = 106, .Rows = true, .Cols = true, .RowMode = 3, .ColMode = 1},
      {.Style = 107, .Rows = true, .Cols = true, .RowMode = 3, .ColMode = 2},
      {.Style = 108, .Rows = true, .Cols = true, .RowMode = 3, .ColMode = 3},
      {.Style = 109, .Rows = true, .Cols = true, .RowMode = 4, .ColMode = 4}};
  for (const Ragged& r : kRagged)
    if (r.Style == style)
      return ReplayRaggedBands(r.Rows ? q.dx : 0, r.Cols ? q.dy : 0, q.W, q.H, r.RowMode,
                               r.ColMode);
  switch (style) {
    case 123: return ReplayErodedEdge(q.dx, q.dy, q.W, q.H, 1, 0);
    case 124: return ReplayErodedEdge(q.dx, q.dy, q.W, q.H, 2, 0);
    case 125: return ReplayErodedEdge(q.dx, q.dy, q.W, q.H, 0, 1);
    case 126: return ReplayErodedEdge(q.dx, q.dy, q.W, q.H, 0, 2);
    case 127: return ReplayDissolve(q.W, q.H, progress);
    default: return {};
  }
}

inline bool IsRandomRegionStyle(int style) {
  return (style >= 65 && style <= 68) || (style >= 76 && style <= 79) ||
         (style >= 100 && style <= 109) || (style >= 123 && style <= 127);
}

}  // namespace orbel::test
