// Where a headless host window's pixels go: rows of 24-bit pixels and
// filled rectangles written into some surface. The window's own is a
// Bitmap in memory; the Linux front end hands it the window system's
// surface, so a frame is written into the screen's format in one pass.
#pragma once

#include <cstdint>

#include "raster/bitmap.h"
#include "raster/geometry.h"

namespace orbel::platform {

class PaintTarget {
 public:
  virtual ~PaintTarget() = default;
  // The surface's size now (it may change between paints).
  virtual Size Extent() const = 0;
  // Writes the n 24-bit pixels at bgr to (x, y) onwards; the span lies
  // inside the extent.
  virtual void PutRow(int32_t x, int32_t y, const uint8_t* bgr, int32_t n) = 0;
  // Fills r, inside the extent, with c.
  virtual void FillRect(const Rect& r, Bgr c) = 0;
};

// A Bitmap in memory as a paint target.
class BitmapTarget final : public PaintTarget {
 public:
  explicit BitmapTarget(Bitmap& bitmap) : bitmap_(bitmap) {}
  Size Extent() const override { return bitmap_.GetSize(); }
  void PutRow(int32_t x, int32_t y, const uint8_t* bgr, int32_t n) override;
  void FillRect(const Rect& r, Bgr c) override { bitmap_.FillRect(r, c); }

 private:
  Bitmap& bitmap_;
};

}  // namespace orbel::platform
