// The region-shaped styles: curved wipes (rounded rectangles), stripes,
// ragged bands, triangles and wedges, the eroded edge and the dissolve.
//
// Each style maps the frame's quantities to one builder call (or a small
// combination of shapes). Everything is cut to the frame, so the large
// rounded rectangles of the curved wipes (which reach far outside it to make
// their fronts flat) cost only the rows the frame shows.
#include "pictureshow/compositor/region_styles.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/muldiv.h"
#include "pictureshow/compositor/region_builders.h"
#include "raster/region_shapes.h"

namespace orbel {
namespace {

std::optional<Region> NonEmpty(Region r) {
  if (r.IsEmpty()) return std::nullopt;
  return r;
}

std::optional<Region> RoundRect(const FrameQuantities& q, int64_t l, int64_t t, int64_t r,
                                int64_t b, int64_t ew, int64_t eh) {
  RegionPieces pieces(q.W, q.H);
  pieces.AddRoundRect(l, t, r, b, ew, eh);
  return pieces.Build();
}

std::optional<Region> CurvedWipe(TShowStyle style, const FrameQuantities& q) {
  const int64_t W = q.W, H = q.H, dx = q.dx, dy = q.dy, W2 = q.W2, H2 = q.H2;
  switch (style) {
    case 58: return RoundRect(q, -2 * W, -5, 2 * dx, H + 5, 2 * W, 2 * W);
    case 59: return RoundRect(q, W - 2 * dx, -5, 3 * W, H + 5, 2 * W, 2 * W);
    case 69: return RoundRect(q, -5, -2 * H, W + 5, 2 * dy, 2 * H, 2 * H);
    case 70: return RoundRect(q, -5, H - 2 * dy, W + 5, 3 * H, 2 * H, 2 * H);
    case 80: return RoundRect(q, -2 * W, -2 * H, 2 * dx, 2 * dy, 2 * W, 2 * H);
    case 81: return RoundRect(q, W - 2 * dx, -2 * H, 3 * W, 2 * dy, 2 * W, 2 * H);
    case 82: return RoundRect(q, -2 * W, H - 2 * dy, 2 * dx, 3 * H, 2 * W, 2 * H);
    // The bottom-right corner uses a circle of 2H, not a 2W x 2H ellipse.
    case 83: return RoundRect(q, W - 2 * dx, H - 2 * dy, 3 * W, 3 * H, 2 * H, 2 * H);
    case 84: return RoundRect(q, W2 - dx, H2 - dy, W2 + dx, H2 + dy, (9 * dx) / 5, (9 * dy) / 5);
    case 85: {
      // The old picture's shrinking box is cut out of the whole frame.
      const std::optional<Region> box =
          RoundRect(q, dx - W2, dy - H2, (3 * W) / 2 - dx, (3 * H) / 2 - dy, (9 * (W - dx)) / 5,
                    (9 * (H - dy)) / 5);
      const Region frame = Region::FromRect(Rect{0, 0, q.W, q.H});
      return box ? NonEmpty(frame.Xored(*box)) : NonEmpty(frame);
    }
    default: return std::nullopt;
  }
}

std::optional<Region> Stripes(TShowStyle style, const FrameQuantities& q) {
  const int32_t W = q.W, H = q.H, N = q.N;
  // XLen and YLen of 2dx (2dy) reach up to twice the frame; the stripes
  // handle any int32 extent.
  const auto twice = [](int32_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(2 * int64_t{v}, INT32_MIN, INT32_MAX));
  };
  const int32_t x2 = twice(q.dx), y2 = twice(q.dy);
  const int32_t x1 = q.dx, y1 = q.dy;
  switch (style) {
    case 60: return StripeRegion(x2, 0, W, H, N, 1, 0);
    case 61: return StripeRegion(x2, 0, W, H, N, 2, 0);
    case 62: return StripeRegion(x2, 0, W, H, N, 4, 0);
    case 63: return StripeRegion(x2, 0, W, H, N, 5, 0);
    case 64: return StripeRegion(x1, 0, W, H, 0, 3, 0);
    case 71: return StripeRegion(0, y2, W, H, N, 0, 1);
    case 72: return StripeRegion(0, y2, W, H, N, 0, 2);
    case 73: return StripeRegion(0, y2, W, H, N, 0, 4);
    case 74: return StripeRegion(0, y2, W, H, N, 0, 5);
    case 75: return StripeRegion(0, y1, W, H, 0, 0, 3);
    case 86: return StripeRegion(x2, y2, W, H, N, 1, 1);
    case 87: return StripeRegion(x2, y2, W, H, N, 1, 2);
    case 88: return StripeRegion(x2, y2, W, H, N, 2, 1);
    case 89: return StripeRegion(x2, y2, W, H, N, 2, 2);
    case 90: return StripeRegion(x2, y2, W, H, N, 4, 4);
    case 91: return StripeRegion(x2, y2, W, H, N, 4, 5);
    case 92: return StripeRegion(x2, y2, W, H, N, 5, 4);
    case 93: return StripeRegion(x2, y2, W, H, N, 5, 5);
    case 94: return StripeRegion(x1, y1, W, H, N, 1, 3);
    case 95: return StripeRegion(x1, y1, W, H, N, 2, 3);
    case 96: return StripeRegion(x1, y1, W, H, N, 3, 1);
    case 97: return StripeRegion(x1, y1, W, H, N, 3, 2);
    case 98: return StripeRegion(x1, y1, W, H, 0, 3, 3);
    // Only where both weaves cover.
    case 99: return StripeIntersectionRegion(x2, y2, W, H, N, 1, 1, 2, 2);
    default: return std::nullopt;
  }
}

std::optional<Region> RaggedBands(TShowStyle style, const FrameQuantities& q) {
  const int32_t W = q.W, H = q.H, dx = q.dx, dy = q.dy;
  struct Modes {
    TShowStyle Style;
    bool Rows, Cols;
    int32_t RowMode, ColMode;
  };
  static constexpr Modes kModes[] = {
      {65, true, false, 1, 0}, {66, true, false, 2, 0}, {67, true, false, 3, 0},
      {68, true, false, 4, 0}, {76, false, true, 0, 1}, {77, false, true, 0, 2},
      {78, false, true, 0, 3}, {79, false, true, 0, 4}, {100, true, true, 1, 1},
      {101, true, true, 1, 2}, {102, true, true, 2, 1}, {103, true, true, 2, 2},
      {104, true, true, 1, 3}, {105, true, true, 2, 3}, {106, true, true, 3, 1},
      {107, true, true, 3, 2}, {108, true, true, 3, 3}, {109, true, true, 4, 4},
  };
  for (const Modes& m : kModes)
    if (m.Style == style)
      return RaggedBandRegion(m.Rows ? dx : 0, m.Cols ? dy : 0, W, H, m.RowMode, m.ColMode);
  return std::nullopt;
}

std::optional<Region> Triangles(TShowStyle style, const FrameQuantities& q) {
  const int32_t W = q.W, H = q.H;
  const int64_t w = W, h = H, W2 = q.W2, H2 = q.H2, dx = q.dx, dy = q.dy;
  RegionPieces pieces(W, H);
  switch (style) {
    case 110: pieces.AddTriangle(0, 0, 2 * dx, 0, 0, 2 * dy); break;
    case 111: pieces.AddTriangle(w, 0, w - 2 * dx, 0, w, 2 * dy); break;
    case 112: pieces.AddTriangle(0, h, 2 * dx, h, 0, h - 2 * dy); break;
    case 113: pieces.AddTriangle(w, h, w - 2 * dx, h, w, h - 2 * dy); break;
    case 114:
      pieces.AddTriangle(0, h, 0, 0, dx, h);
      pieces.AddTriangle(w, h, w, 0, w - dx, 0);
      break;
    case 115:
      pieces.AddTriangle(w, 0, 0, 0, w, dy);
      pieces.AddTriangle(w, h, 0, h, 0, h - dy);
      break;
    case 116:
      pieces.AddTriangle(W2, H2, 0, h, 0, h - dy);
      pieces.AddTriangle(0, 0, dx, 0, W2, H2);
      pieces.AddTriangle(w - dx, h, W2, H2, w, h);
      pieces.AddTriangle(W2, H2, w, 0, w, dy);
      break;
    case 117: {
      // A small triangle in every cell of a 10 x 10 grid; legs s across and
      // e down, in the picture's proportion. The hundred triangles are one
      // shape moved by whole pixels, which moves its rasterisation by
      // exactly as much: it is rasterised once (as far as any cell can show
      // it) and placed in each cell, a row at a time, so that triangles
      // meeting along a row merge as they are added.
      const int32_t s = q.dx / 5;
      const int32_t e = MulDiv(s, H, W);
      const Point corners[] = {{0, 0}, {s, 0}, {0, e}};
      const Rect reach =
          Rect{std::min(0, s), std::min(0, e), std::max(0, s), std::max(0, e)}.Intersected(
              Rect{-W, -H, W, H});
      std::vector<Rect> shape;
      AppendPolygonRects(corners, reach, shape);
      for (int64_t i = 0; i < 10; ++i) {
        const int64_t y0 = (i * h) / 10;
        for (const Rect& r : shape)
          for (int64_t j = 0; j < 10; ++j) {
            const int64_t x0 = (j * w) / 10;
            pieces.Add(x0 + r.Left, y0 + r.Top, x0 + r.Right, y0 + r.Bottom);
          }
      }
      break;
    }
    default: return std::nullopt;
  }
  return pieces.Build();
}

}  // namespace

std::optional<Region> BuildRegionStyle(TShowStyle style, const FrameQuantities& q) {
  // An empty frame still runs the rule: its pieces all fall outside, but the
  // random styles make the draws the rule makes, so the shared generator
  // moves on exactly as it would.
  if ((style >= 58 && style <= 59) || (style >= 69 && style <= 70) || (style >= 80 && style <= 85))
    return CurvedWipe(style, q);
  if ((style >= 60 && style <= 64) || (style >= 71 && style <= 75) || (style >= 86 && style <= 99))
    return Stripes(style, q);
  if ((style >= 65 && style <= 68) || (style >= 76 && style <= 79) ||
      (style >= 100 && style <= 109))
    return RaggedBands(style, q);
  if (style >= 110 && style <= 117) return Triangles(style, q);
  switch (style) {
    case 123: return ErodedEdgeRegion(q.dx, q.dy, q.W, q.H, 1, 0);
    case 124: return ErodedEdgeRegion(q.dx, q.dy, q.W, q.H, 2, 0);
    case 125: return ErodedEdgeRegion(q.dx, q.dy, q.W, q.H, 0, 1);
    case 126: return ErodedEdgeRegion(q.dx, q.dy, q.W, q.H, 0, 2);
    case 127: return DissolveRegion(q.W, q.H, q.Progress);
    default: return std::nullopt;
  }
}

}  // namespace orbel
