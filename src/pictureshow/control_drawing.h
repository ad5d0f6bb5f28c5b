// Drawing helpers of the picture-show control that the styles and the
// preparation use as well: the proportional fit of one rectangle in another,
// tiling, and drawing a graphic at its size or stretched.
#pragma once

#include "components/picture.h"
#include "raster/bitmap.h"
#include "raster/geometry.h"

namespace orbel {

// The largest rectangle of src's proportions that fits in bounds, centred in
// it (it enlarges as well as reduces). Which side limits is decided in
// floating point, the sizes themselves come from MulDiv.
Rect FitRect(const Rect& src, const Rect& bounds);

// Tiles graphic over r from r's top-left corner: (r's height / its height)
// + 1 rows of (r's width / its width) + 1 tiles. Tiles reaching past r are
// not clipped to r, only to the canvas. Nothing for a missing or empty
// graphic.
void TileDraw(Bitmap& canvas, const Rect& r, const TGraphic* graphic);

// Draws graphic scaled onto r of canvas by nearest-pixel sampling (the same
// rule as the stretching copy), leaving the canvas as it was under the
// graphic's transparent pixels and blending its translucent ones.
void StretchDrawGraphic(Bitmap& canvas, const Rect& r, const TGraphic& graphic);

}  // namespace orbel
