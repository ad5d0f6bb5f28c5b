#include "pictureshow/compositor/pixel_styles.h"

#include <numbers>

#include "raster/pixel_ops.h"

namespace orbel {

namespace {

// 119 turns about the top-left corner.
constexpr TShowStyle kRotateBottomLeft = 120;
constexpr TShowStyle kRotateTopRight = 121;
constexpr TShowStyle kRotateBottomRight = 122;

// The pivot sits one pixel outside the corner the picture swings about, so
// at a quarter turn no pixel of it lands in the frame.
Point RotationPivot(TShowStyle style, int32_t W, int32_t H) {
  const bool right = style == kRotateTopRight || style == kRotateBottomRight;
  const bool bottom = style == kRotateBottomLeft || style == kRotateBottomRight;
  return {right ? W : -1, bottom ? H : -1};
}

}  // namespace

double RotationAngle(uint8_t progress) {
  const long double theta = static_cast<long double>(100 - static_cast<int>(progress)) *
                            std::numbers::pi_v<long double> / 200;
  return static_cast<double>(theta);
}

void DrawPixelStyle(TShowStyle style, Bitmap& screen, const Bitmap& picture, uint8_t progress) {
  if (style == kCrossFadeStyle) {
    BlendBitmaps(screen, picture, progress);
    return;
  }
  if (!IsPixelStyle(style)) return;
  const Point pivot = RotationPivot(style, picture.Width(), picture.Height());
  RotateInto(screen, picture, pivot.X, pivot.Y, RotationAngle(progress));
}

void DrawPixelStyleFrom(TShowStyle style, Bitmap& screen, const Bitmap& old, const Bitmap& picture,
                        uint8_t progress) {
  if (style == kCrossFadeStyle) {
    BlendBitmapsInto(screen, old, picture, progress);
    return;
  }
  if (!IsPixelStyle(style)) return;
  const Point pivot = RotationPivot(style, picture.Width(), picture.Height());
  RotateIntoFrom(screen, old, picture, pivot.X, pivot.Y, RotationAngle(progress));
}

}  // namespace orbel
