// Region builders of the shaped transitions: stripes, ragged bands, an eroded
// edge and a dissolve, and the collector of pieces they (and the curved and
// triangular styles) are built with.
//
// Each builder names its pieces (rectangles, or triangles rasterised into row
// rectangles), collects them and unites them in one Region::FromRects sweep,
// so a dissolve with thousands of squares costs a sort, not thousands of
// pairwise unions. Pieces are cut to the frame (0, 0, Width, Height): what
// lies outside can never be drawn.
//
// A builder returns nullopt when no piece has a pixel inside the frame; the
// compositor then draws nothing of the new picture in that frame.
//
// The random builders draw from the process-wide generator (Random) in a fixed
// order (documented at each builder), so a seeded run replays exactly. Every
// draw is made even when its bound is 0 or 1 and cannot change the piece:
// skipping it would shift the stream for everything drawn afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "raster/geometry.h"
#include "raster/region.h"

namespace orbel {

// Collects the pieces of one region, cut to the frame. Coordinates come in
// 64 bits, so the builders' sums (Height + 5, 2 * Width - XLen, ...) never
// wrap whatever the sizes; clipping to the frame brings them back to 32 bits.
// Touching rectangles of the same rows (or the same columns) are merged on
// the way in, which keeps the sweep small for the many abutting blocks and
// squares.
class RegionPieces {
 public:
  RegionPieces(int32_t width, int32_t height) : frame_{0, 0, width, height} {}

  void Add(int64_t left, int64_t top, int64_t right, int64_t bottom);
  void AddTriangle(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3);
  // The rounded rectangle with a corner ellipse ellipseWidth x ellipseHeight.
  void AddRoundRect(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t ellipseWidth,
                    int64_t ellipseHeight);
  // The union of everything added, or nullopt when nothing falls in the frame.
  std::optional<Region> Build() const;

 private:
  Rect frame_;
  std::vector<Rect> rects_;
};

// Interlaced stripes 5 pixels wide at a 10-pixel pitch. Row stripes grow
// across the frame with XLen (RowMode), column stripes down it with YLen
// (ColMode); mode 0 skips the pass.
//   RowMode 1: both sets from the right edge; 2: both from the left;
//           4: the first set from the left, the second from the right;
//           5: the first set from the right, the second from the left;
//           3: a comb, rows 0-4, 10-14, ... from the right while rows 5-9,
//              15-19, ... come from the left (used with XLen = dx, Snap 0).
//   ColMode: the same with bottom for right and top for left.
// With XLen up to Width the first set grows; beyond Width it is full and the
// second set grows by XLen - Width. A first set within Snap pixels of the full
// width is drawn full.
std::optional<Region> StripeRegion(int32_t XLen, int32_t YLen, int32_t Width, int32_t Height,
                                   int32_t Snap, int32_t RowMode, int32_t ColMode);

// The pixels both weaves StripeRegion(XLen, YLen, Width, Height, Snap,
// RowModeA, ColModeA) and StripeRegion(..., RowModeB, ColModeB) cover, the
// same as intersecting the two, built straight from the rows: between two
// row edges (every fifth row and the ends of the column stripes) a weave's
// row is one row stripe's span and the columns of the sets that reach it,
// so each band is two short span lists merged once, with no rectangles
// swept and no regions combined. nullopt when they share no pixel.
std::optional<Region> StripeIntersectionRegion(int32_t XLen, int32_t YLen, int32_t Width,
                                               int32_t Height, int32_t Snap, int32_t RowModeA,
                                               int32_t ColModeA, int32_t RowModeB,
                                               int32_t ColModeB);

// Bands 5 pixels apart and 5 + (size mod 5) deep whose ends scatter by a
// difference of two draws Random(J), J = a seventh of the size until the
// extent reaches it (then 0). Modes: 1 from the right (bottom) edge, 2 from the
// left (top), 3 from the centre line outward, any other from both edges
// inward. Draws per band: r1, r2 (modes 1, 2) or r1..r4 (others), rows first.
std::optional<Region> RaggedBandRegion(int32_t XLen, int32_t YLen, int32_t Width, int32_t Height,
                                       int32_t RowMode, int32_t ColMode);

// A solid area growing from one edge (mode 1: right / bottom, other: left /
// top) with a front of square blocks that thins out with distance. Per band,
// one draw Random(k) for k = K down to 1; rows first.
std::optional<Region> ErodedEdgeRegion(int32_t XLen, int32_t YLen, int32_t Width, int32_t Height,
                                       int32_t RowMode, int32_t ColMode);

// Squares 2d wide on a grid of pitch d = min(Width, Height) / 50 + Percent / 10
// (at least 1); each grid point is taken when Random(100) < Percent, columns
// outer, rows inner (one draw per grid point, whatever Percent is).
std::optional<Region> DissolveRegion(int32_t Width, int32_t Height, int32_t Percent);

}  // namespace orbel
