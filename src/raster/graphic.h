// TGraphic: a decoded still picture, 24-bit pixels plus an optional
// per-pixel opacity, and the plain draw of one onto a bitmap.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/bitmap.h"

namespace orbel {

// Mask is empty for an opaque graphic, otherwise one byte per pixel
// (row-major, Width*Height): the pixel's opacity, 0 fully transparent, 255
// opaque, values between blended (icons with an alpha channel, PNG entries).
struct TGraphic {
  Bitmap Pixels;
  std::vector<uint8_t> Mask;
  bool HasTransparency() const { return !Mask.empty(); }
  bool Transparent(int32_t x, int32_t y) const {
    return !Mask.empty() && Mask[static_cast<size_t>(y) * Pixels.Width() + x] == 0;
  }
};

// Draws g onto dst with its top-left corner at (x, y), clipped to dst;
// transparent pixels leave dst as it was, translucent ones blend.
void DrawGraphic(Bitmap& dst, int32_t x, int32_t y, const TGraphic& g);

// One pixel (three bytes) of a graphic of opacity a drawn over d.
inline void BlendPixel(uint8_t* d, const uint8_t* s, int a) {
  if (a == 255) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
  } else if (a != 0) {
    for (int c = 0; c < 3; ++c)
      d[c] = static_cast<uint8_t>((s[c] * a + d[c] * (255 - a) + 127) / 255);
  }
}

}  // namespace orbel
