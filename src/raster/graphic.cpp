// The plain draw of a graphic, mask included.
#include "raster/graphic.h"

#include <cstring>

namespace orbel {

// Clips the graphic's rectangle to dst once, then copies each clipped row whole, or blends it
// pixel by pixel by the mask. For example, x = -3 gives target.Left 0 and sx 3, so the graphic's
// first three columns are skipped.
void DrawGraphic(Bitmap& dst, int32_t x, int32_t y, const TGraphic& g) {
  const Bitmap& src = g.Pixels;
  const Rect target = Rect::FromXYWH(x, y, src.Width(), src.Height()).Intersected(dst.Bounds());
  if (target.IsEmpty()) return;
  const int32_t sx = target.Left - x;
  for (int32_t row = target.Top; row < target.Bottom; ++row) {
    const int32_t sy = row - y;
    const uint8_t* s = src.Row(sy) + static_cast<size_t>(sx) * 3;
    uint8_t* d = dst.Row(row) + static_cast<size_t>(target.Left) * 3;
    if (!g.HasTransparency()) {
      std::memcpy(d, s, static_cast<size_t>(target.Width()) * 3);
      continue;
    }
    // The mask has one byte per pixel, so row sy starts at sy * Width, not at the pixel stride.
    const uint8_t* m = g.Mask.data() + static_cast<size_t>(sy) * src.Width() + sx;
    for (int32_t i = 0; i < target.Width(); ++i, s += 3, d += 3) BlendPixel(d, s, m[i]);
  }
}

}  // namespace orbel
