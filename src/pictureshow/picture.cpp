/*
 * Holds at most one decoded graphic behind a shared pointer to const, so pictures can share it
 * without copying pixels. Assign, SetGraphic and Clear each swap that pointer and then call
 * Changed, which runs OnChange if one is set. DrawOnto clips the graphic to the destination. It
 * then copies each row whole, or, when a mask exists, copies, skips or blends each pixel by its
 * opacity byte.
 */
#include "pictureshow/picture.h"

#include <algorithm>
#include <cstring>

namespace orbel {

void TPicture::Assign(const TPicture* other) {
  // Shares other's graphic object. A graphic with empty Pixels counts as none, so HasGraphic stays
  // false for it.
  graphic_ = (other && other->graphic_ && !other->graphic_->Pixels.Empty()) ? other->graphic_
                                                                             : nullptr;
  Changed();
}

void TPicture::SetGraphic(TGraphic g) {
  graphic_ = std::make_shared<const TGraphic>(std::move(g));
  Changed();
}

void TPicture::Clear() {
  graphic_.reset();
  Changed();
}

void TPicture::DrawOnto(Bitmap& dst, int32_t x, int32_t y) const {
  if (!graphic_) return;
  const Bitmap& src = graphic_->Pixels;
  const Rect target = Rect::FromXYWH(x, y, src.Width(), src.Height()).Intersected(dst.Bounds());
  if (target.IsEmpty()) return;
  // Column offset into the source when the graphic starts left of dst. For example, x=-5 clips to
  // Left=0, giving sx=5.
  const int32_t sx = target.Left - x;
  for (int32_t row = target.Top; row < target.Bottom; ++row) {
    const int32_t sy = row - y;
    const uint8_t* s = src.Row(sy) + static_cast<size_t>(sx) * 3;
    uint8_t* d = dst.Row(row) + static_cast<size_t>(target.Left) * 3;
    if (!graphic_->HasTransparency()) {
      std::memcpy(d, s, static_cast<size_t>(target.Width()) * 3);
      continue;
    }
    // The mask is row-major with one byte per source pixel. sy and sx pick the first byte of the
    // visible span.
    const uint8_t* m = graphic_->Mask.data() + static_cast<size_t>(sy) * src.Width() + sx;
    for (int32_t i = 0; i < target.Width(); ++i, s += 3, d += 3) {
      const int a = m[i];
      if (a == 255) {
        std::memcpy(d, s, 3);
      } else if (a != 0) {
        // Rounded blend. For a=128, s=255 and d=0: (32640+127)/255 = 128.
        for (int c = 0; c < 3; ++c)
          d[c] = static_cast<uint8_t>((s[c] * a + d[c] * (255 - a) + 127) / 255);
      }
    }
  }
}

}  // namespace orbel
