#include "gallery_pictures.h"

#include <algorithm>

namespace orbeltool {

namespace {

// An ellipse with centre and radii in fractions of the picture's width and
// height; its pixels take colour (where keep allows).
struct Ellipse {
  double X, Y, RadiusX, RadiusY;
  bool Contains(double fx, double fy) const {
    const double u = (fx - X) / RadiusX, v = (fy - Y) / RadiusY;
    return u * u + v * v <= 1.0;
  }
};

// A circle of radius r in units of the shorter side, centred at (x, y) in
// fractions of the sides: round on any picture shape.
Ellipse Circle(orbel::Size size, double x, double y, double r) {
  const double shorter = std::min(size.Width, size.Height);
  return {x, y, r * shorter / size.Width, r * shorter / size.Height};
}

template <typename ColourAt>
orbel::Bitmap Draw(orbel::Size size, ColourAt colourAt) {
  orbel::Bitmap b(size.Width, size.Height);
  for (int32_t y = 0; y < size.Height; ++y)
    for (int32_t x = 0; x < size.Width; ++x)
      b.SetPixel(x, y, colourAt(x, y, (x + 0.5) / size.Width, (y + 0.5) / size.Height));
  return b;
}

constexpr orbel::Bgr Rgb(uint8_t r, uint8_t g, uint8_t b) { return {b, g, r}; }

orbel::Bitmap Day(orbel::Size size) {
  const Ellipse sun = Circle(size, 0.24, 0.3, 0.17);
  const Ellipse farHill{0.12, 1.08, 0.55, 0.42};
  const Ellipse nearHill{0.68, 1.22, 0.72, 0.62};
  return Draw(size, [&](int32_t, int32_t, double fx, double fy) {
    if (nearHill.Contains(fx, fy)) return Rgb(76, 160, 64);
    if (farHill.Contains(fx, fy)) return Rgb(36, 110, 70);
    if (sun.Contains(fx, fy)) return Rgb(255, 204, 40);
    return Rgb(140, 200, 240);
  });
}

orbel::Bitmap Night(orbel::Size size) {
  const Ellipse moon = Circle(size, 0.72, 0.36, 0.22);
  const Ellipse shadow = Circle(size, 0.80, 0.30, 0.19);
  // Eight by five squares: stretched and squeezed parts show at a glance.
  return Draw(size, [&](int32_t x, int32_t y, double fx, double fy) {
    if (moon.Contains(fx, fy) && !shadow.Contains(fx, fy)) return Rgb(250, 240, 200);
    if (fy > 0.86) return Rgb(232, 96, 40);  // an orange ground line
    const bool dark = ((x * 8 / size.Width) + (y * 5 / size.Height)) % 2 == 0;
    return dark ? Rgb(28, 32, 86) : Rgb(60, 48, 128);
  });
}

}  // namespace

GalleryPictures BuiltInPictures(orbel::Size size) { return {Day(size), Night(size)}; }

}  // namespace orbeltool
