// TPicture: the picture holder of the control. It holds at most one graphic:
// a decoded still picture (24-bit pixels plus an optional transparency
// mask, raster/graphic.h) and tells its owner when it changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "raster/graphic.h"

namespace orbel {

class TPicture {
 public:
  TPicture() = default;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  bool HasGraphic() const { return graphic_ != nullptr; }
  const TGraphic* Graphic() const { return graphic_.get(); }
  int32_t Width() const { return graphic_ ? graphic_->Pixels.Width() : 0; }
  int32_t Height() const { return graphic_ ? graphic_->Pixels.Height() : 0; }

  // Copies other's graphic (none when other is null or empty), then notifies.
  void Assign(const TPicture* other);
  // Replaces the graphic, then notifies.
  void SetGraphic(TGraphic g);
  void SetBitmap(Bitmap b) { SetGraphic(TGraphic{std::move(b), {}}); }
  // Drops the graphic (none), then notifies.
  void Clear();

  // Draws the graphic onto dst with its top-left corner at (x, y), clipped to
  // dst; transparent pixels leave dst as it was, translucent ones blend.
  void DrawOnto(Bitmap& dst, int32_t x, int32_t y) const {
    if (graphic_) DrawGraphic(dst, x, y, *graphic_);
  }

  // Change notification (the owner hooks PictureChanged here).
  std::function<void()> OnChange;

 private:
  void Changed() {
    if (OnChange) OnChange();
  }
  std::shared_ptr<const TGraphic> graphic_;  // shared: Assign copies cheaply
};

}  // namespace orbel
