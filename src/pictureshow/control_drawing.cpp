/*
 * Implements the drawing helpers. FitRect picks the limiting side and centres the scaled
 * rectangle. TileDraw repeats a graphic from a rectangle's corner until it reaches the canvas
 * edge. StretchDrawGraphic hands opaque graphics to the stretching copy and samples masked ones
 * pixel by pixel through their mask.
 */
#include "pictureshow/control_drawing.h"

#include <vector>

#include "base/muldiv.h"
#include "raster/blit.h"

namespace orbel {

Rect FitRect(const Rect& src, const Rect& bounds) {
  const int32_t sw = src.Width(), sh = src.Height();
  const int32_t bw = bounds.Width(), bh = bounds.Height();
  int32_t nw, nh;
  // The larger height ratio means the width limits. For example, a 200x100 source in 100x100
  // bounds gives 1 > 0.5, so nw = 100, nh = 50 and the top is offset by 25.
  if (static_cast<double>(bh) / sh > static_cast<double>(bw) / sw) {
    nw = MulDiv(sw, bw, sw);
    nh = MulDiv(sh, bw, sw);
  } else {
    nw = MulDiv(sw, bh, sh);
    nh = MulDiv(sh, bh, sh);
  }
  return Rect{0, 0, nw, nh}.Offsetted(bounds.Left + (bw - nw) / 2, bounds.Top + (bh - nh) / 2);
}

void TileDraw(Bitmap& canvas, const Rect& r, const TGraphic* graphic) {
  if (!graphic || graphic->Pixels.Empty()) return;
  const int32_t gw = graphic->Pixels.Width(), gh = graphic->Pixels.Height();
  // The extra row and column cover the partial tile that a remainder leaves at the far edge.
  const int32_t rows = r.Height() / gh + 1;
  const int32_t columns = r.Width() / gw + 1;
  for (int32_t i = 0; i < rows; ++i) {
    const int32_t y = r.Top + i * gh;
    if (y >= canvas.Height()) break;  // the canvas clips every further row
    for (int32_t j = 0; j < columns; ++j) {
      const int32_t x = r.Left + j * gw;
      if (x >= canvas.Width()) break;
      DrawGraphic(canvas, x, y, *graphic);
    }
  }
}

void StretchDrawGraphic(Bitmap& canvas, const Rect& r, const TGraphic& graphic) {
  const Bitmap& src = graphic.Pixels;
  if (r.IsEmpty() || src.Empty()) return;
  if (!graphic.HasTransparency()) {
    CopyRect(canvas, r, src, src.Bounds());
    return;
  }
  // Same sampling as the stretching copy: destination pixel i shows source
  // pixel floor((2i + 1) * source extent / (2 * destination extent)).
  const Rect t = r.Intersected(canvas.Bounds());
  if (t.IsEmpty()) return;
  const int64_t dw = r.Width(), dh = r.Height(), sw = src.Width(), sh = src.Height();
  // Each source column is computed once for the clipped span and reused for every row.
  std::vector<int32_t> column(static_cast<size_t>(t.Width()));
  for (int32_t x = t.Left; x < t.Right; ++x)
    column[static_cast<size_t>(x - t.Left)] =
        static_cast<int32_t>((2 * int64_t{x - r.Left} + 1) * sw / (2 * dw));
  for (int32_t y = t.Top; y < t.Bottom; ++y) {
    const int32_t sy = static_cast<int32_t>((2 * int64_t{y - r.Top} + 1) * sh / (2 * dh));
    const uint8_t* srow = src.Row(sy);
    // The mask holds one byte per source pixel, in rows as wide as the source.
    const uint8_t* mrow = graphic.Mask.data() + static_cast<size_t>(sy) * src.Width();
    uint8_t* d = canvas.Row(y) + static_cast<size_t>(t.Left) * 3;
    for (int32_t x = t.Left; x < t.Right; ++x, d += 3) {
      const int32_t sx = column[static_cast<size_t>(x - t.Left)];
      BlendPixel(d, srow + static_cast<size_t>(sx) * 3, mrow[sx]);
    }
  }
}

}  // namespace orbel
