// Shape regions: the rectangle, rounded-rectangle and polygon regions the
// curved and slanted transitions are cut from.
//
// Every shape is rasterised row by row, analytically, into rectangles that
// Region::FromRects unites in one sweep; nothing tests pixels one at a time.
// Callers that build one region from many shapes use the Append* forms to
// collect all rectangles first and build once.
//
// Pixel rule, the same for every curved or slanted edge: a pixel (x, y)
// belongs to a shape when its centre (x + 0.5, y + 0.5) does. A centre that
// lies exactly on a slanted polygon edge belongs to the span that starts
// there (the left end of a span is inside, the right end outside), so two
// polygons that share an edge never both claim a pixel on it and never both
// miss it. Straight edges keep the rectangle convention: Right and Bottom are
// exclusive, and a rounded rectangle with no corner ellipse is exactly its
// rectangle.
//
// Every shape is cut to a clip rectangle (normally the frame): pixels outside
// it cannot be shown, and the clip bounds the work of huge or absurd shapes.
// All arithmetic on edges is exact integer arithmetic, so results do not
// depend on the floating-point unit of the build.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "raster/geometry.h"
#include "raster/region.h"

namespace orbel {

// Coordinates of shape corners are clamped to +-kShapeCoordLimit before
// rasterising, which keeps every product of the edge arithmetic inside 64
// bits. It is far beyond any bitmap the engine can hold.
inline constexpr int32_t kShapeCoordLimit = int32_t{1} << 29;

// Rounded rectangle: r with its four corners rounded by a quarter of an
// ellipse ellipseWidth x ellipseHeight. An ellipse wider or higher than the
// rectangle is limited to the rectangle's width or height (so a square with a
// larger ellipse becomes a disc); an ellipse of zero (or negative) width or
// height leaves the plain rectangle. Empty and inverted rectangles are empty.
void AppendRoundRectRects(const Rect& r, int32_t ellipseWidth, int32_t ellipseHeight,
                          const Rect& clip, std::vector<Rect>& out);

// Closed polygon through the points (the last joins the first), filled by the
// non-zero winding rule. Fewer than three points, or a polygon without area,
// give nothing. Cost is rows x edges, meant for the few-cornered shapes of the
// transitions.
void AppendPolygonRects(std::span<const Point> points, const Rect& clip, std::vector<Rect>& out);

}  // namespace orbel
