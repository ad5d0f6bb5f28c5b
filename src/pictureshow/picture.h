// TPicture: the picture holder of the control. It holds at most one graphic:
// a decoded still picture (24-bit pixels plus an optional transparency
// mask) and tells its owner when it changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "raster/bitmap.h"

namespace orbel {

// A decoded still picture. Mask is empty for an opaque graphic, otherwise one
// byte per pixel (row-major, Width*Height): the pixel's opacity, 0 fully
// transparent, 255 opaque, values between blended (icons with an alpha
// channel, PNG entries).
struct TGraphic {
  Bitmap Pixels;
  std::vector<uint8_t> Mask;
  bool HasTransparency() const { return !Mask.empty(); }
  bool Transparent(int32_t x, int32_t y) const {
    return !Mask.empty() && Mask[static_cast<size_t>(y) * Pixels.Width() + x] == 0;
  }
};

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
  void DrawOnto(Bitmap& dst, int32_t x, int32_t y) const;

  // Change notification (the owner hooks PictureChanged here).
  std::function<void()> OnChange;

 private:
  void Changed() {
    if (OnChange) OnChange();
  }
  std::shared_ptr<const TGraphic> graphic_;  // shared: Assign copies cheaply
};

}  // namespace orbel
