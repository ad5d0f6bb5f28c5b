// Drawing a picture through a Region: the final step of the region-shaped
// transitions, run once per frame over the whole picture.
#pragma once

#include "raster/bitmap.h"
#include "raster/region.h"

namespace orbel {

// Draws src at (0, 0) of dst, only where the region holds the pixel, clipped
// to both bitmaps. Each band is drawn row by row from its spans: a band of
// few, long spans copies each span; a band of many short spans (stripes,
// ragged columns, a fine dissolve) selects the whole run from a byte mask of
// the band instead, which costs the same however many spans there are.
void DrawThroughRegion(Bitmap& dst, const Bitmap& src, const Region& clip);

// The same result, one copy per span per row, nothing else. Kept as the
// plain form the mask selection is checked against.
void DrawThroughRegionBySpans(Bitmap& dst, const Bitmap& src, const Region& clip);

}  // namespace orbel
