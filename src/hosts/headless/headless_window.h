// A host window without a window system: its surface is a Bitmap in memory,
// or a paint target of the caller's (paint_target.h).
//
// It keeps the invalid area as a list of rectangles and paints exactly those
// when updated, handing each control a canvas clipped to them, the way a
// window system delivers a paint message. Every painted rectangle is
// recorded, so callers can see what a repaint touched.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "components/control.h"
#include "hosts/headless/paint_target.h"
#include "raster/bitmap.h"

namespace orbel::platform {

class HeadlessWindow final : public TWinControl {
 public:
  HeadlessWindow(int32_t width, int32_t height, TColor background = 0);
  // Paints into target, whose extent is the client area; Surface() stays
  // empty. The target is filled with the background first.
  HeadlessWindow(std::unique_ptr<PaintTarget> target, TColor background = 0);

  Rect ClientRect() const override { return Rect::FromSize(target_->Extent()); }
  void InvalidateRect(const Rect& r, bool erase) override;
  void Update() override;

  // Resizes the surface (new area in the background colour) and realigns.
  // With a target of the caller's, which has its own size, only realigns.
  void SetClientSize(int32_t width, int32_t height);

  // What the window shows, when it paints into memory.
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
  std::unique_ptr<PaintTarget> target_;
  bool inMemory_ = false;  // target_ paints into surface_
  TColor background_;
  std::vector<Invalid> invalid_;
};

}  // namespace orbel::platform
