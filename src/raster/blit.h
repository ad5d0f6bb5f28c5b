// Copies between Bitmaps: whole-picture draws, the stretching rectangle copy
// the transition styles are built from and its mirroring variant (drawing
// through a Region is in region_draw.h, included here).
//
// Stretching copy, the sampling rule. Each axis is given as an origin and a
// signed extent, as the platform's stretching block copy takes them, and
// covers the pixels the platform covers: an origin o with a positive extent
// e covers [o, o+e); a negative extent covers [o+e+1, o+1), the |e| pixels
// ending at o itself. (That is why mirroring into [x, x+w) is spelled as
// origin x+w-1, extent -w.) When the signs of the destination and source
// extents differ the axis is mirrored. Destination pixel i of the covered
// run (counted from its low end, reversed when mirrored: j = |de|-1-i) shows
// source pixel
//     k = floor((2j + 1) * |se| / (2 * |de|))
// of the source run: the source pixel under the centre of the destination
// pixel (nearest-pixel sampling). Equal extents give a 1:1 copy.
// Destination pixels outside the destination bitmap are discarded; those
// whose sample falls outside the source bitmap are left unchanged. A zero
// extent copies nothing.
#pragma once

#include <cstdint>

#include "raster/bitmap.h"
#include "raster/geometry.h"
#include "raster/pixel_path.h"
#include "raster/region.h"
#include "raster/region_draw.h"

namespace orbel {

// Draws src with its top-left corner at (0, 0) of dst, clipped to dst.
void DrawBitmap(Bitmap& dst, const Bitmap& src);

// The stretching block copy by origins and signed extents (see above).
// dst and src must be different bitmaps.
void StretchCopy(Bitmap& dst, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH,
                 const Bitmap& src, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH);
// The same on the given path: Avx2 moves scaled rows in groups of pixels
// by byte shuffles; Plain (and any other or unavailable path) walks them
// pixel by pixel. For the tests, which hold the paths equal.
void StretchCopy(Bitmap& dst, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH,
                 const Bitmap& src, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                 PixelPath path);

// The canvas's rectangle copy: source rectangle scaled onto the destination
// rectangle. An empty or inverted rectangle copies nothing (mirroring is
// asked for explicitly, through MirrorStretchCopy).
void CopyRect(Bitmap& dst, const Rect& dest, const Bitmap& src, const Rect& source);

// Copy with mirroring, as the fold transitions use it: the source rectangle
// is first clipped to the source bitmap; a mirrored axis swaps the
// destination's edges one pixel outward (left := right + 1, right := left - 1)
// and the stretching copy runs with the resulting negative extent. So a
// mirrored destination (l, r) of width f becomes origin r+1, extent -(f+2),
// and covers [l, r+2): two pixels more than the rectangle, on its far side.
void MirrorStretchCopy(Bitmap& dst, Rect destRect, const Bitmap& src, Rect sourceRect, bool mirrorX,
                       bool mirrorY);

// The pixels of dst that CopyRect (MirrorStretchCopy) with the same
// arguments writes: exactly the pixels of the returned rectangle, which is
// empty when it writes none. Lets a caller skip drawing what a copy will
// cover anyway.
Rect CopyRectCover(const Bitmap& dst, const Rect& dest, const Bitmap& src, const Rect& source);
Rect MirrorStretchCopyCover(const Bitmap& dst, Rect destRect, const Bitmap& src, Rect sourceRect,
                            bool mirrorX, bool mirrorY);

}  // namespace orbel
