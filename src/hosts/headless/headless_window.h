// A host window without a window system: its surface is a Bitmap in memory.
//
// It keeps the invalid area as a list of rectangles and paints exactly those
// when updated, handing each control a canvas clipped to them, the way a
// window system delivers a paint message. Every painted rectangle is
// recorded, so callers can see what a repaint touched.
#pragma once

#include <cstdint>
#include <vector>

#include "components/control.h"
#include "raster/bitmap.h"

namespace orbel::platform {

class HeadlessWindow final : public TWinControl {
 public:
  HeadlessWindow(int32_t width, int32_t height, TColor background = 0);

  Rect ClientRect() const override { return surface_.Bounds(); }
  void InvalidateRect(const Rect& r, bool erase) override;
  void Update() override;

  // Resizes the surface (new area in the background colour) and realigns.
  void SetClientSize(int32_t width, int32_t height);

  // What the window shows.
  const Bitmap& Surface() const { return surface_; }
  Bitmap& Surface() { return surface_; }

  bool HasInvalidArea() const { return !invalid_.empty(); }
  // The rectangles painted by every update so far, in order.
  std::vector<Rect> PaintedRects;
  int32_t PaintCount = 0;

 private:
  struct Invalid {
    Rect r;
    bool erase;
  };
  Bitmap surface_;
  TColor background_;
  std::vector<Invalid> invalid_;
};

}  // namespace orbel::platform
