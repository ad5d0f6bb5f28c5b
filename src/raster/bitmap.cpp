#include "raster/bitmap.h"

#include <algorithm>
#include <cstring>

namespace orbel {

bool Bitmap::SizeAllowed(int32_t width, int32_t height) {
  if (width < 0 || height < 0) return false;
  if (width == 0 || height == 0) return true;
  const size_t stride = StrideFor(width);
  return stride <= kMaxBytes / static_cast<size_t>(height);
}

Bitmap::Bitmap(int32_t width, int32_t height, Contents contents) {
  if (!SizeAllowed(width, height) || width == 0 || height == 0) return;
  width_ = width;
  height_ = height;
  stride_ = StrideFor(width);
  const size_t bytes = stride_ * static_cast<size_t>(height);
  if (contents == Contents::Black) {
    data_.assign(bytes, 0);
    return;
  }
  data_.resize(bytes);
  // Padding is never a pixel, so no producer writes it; keep it defined
  // for whoever copies whole rows (a file writer, a blit).
  const size_t used = static_cast<size_t>(width) * 3;
  if (used != stride_)
    for (int32_t y = 0; y < height; ++y) std::memset(Row(y) + used, 0, stride_ - used);
}

std::optional<Bitmap> Bitmap::Create(int32_t width, int32_t height, Contents contents) {
  if (!SizeAllowed(width, height)) return std::nullopt;
  return Bitmap(width, height, contents);
}

bool Bitmap::Resize(int32_t width, int32_t height, Bgr fill) {
  if (!SizeAllowed(width, height)) return false;
  if (width == width_ && height == height_) return true;
  Bitmap next(width, height);
  next.Fill(fill);
  const int32_t w = std::min(width, width_), h = std::min(height, height_);
  for (int32_t y = 0; y < h; ++y) std::memcpy(next.Row(y), Row(y), static_cast<size_t>(w) * 3);
  *this = std::move(next);
  return true;
}

void Bitmap::Fill(Bgr c) {
  FillRect(Bounds(), c);
}

void Bitmap::FillRect(Rect r, Bgr c) {
  r.Intersect(Bounds());
  if (r.IsEmpty()) return;
  const size_t n = static_cast<size_t>(r.Width());
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    uint8_t* p = Row(y) + static_cast<size_t>(r.Left) * 3;
    if (c.B == c.G && c.G == c.R) {
      std::memset(p, c.B, n * 3);
    } else {
      for (size_t i = 0; i < n; ++i, p += 3) {
        p[0] = c.B;
        p[1] = c.G;
        p[2] = c.R;
      }
    }
  }
}

bool operator==(const Bitmap& a, const Bitmap& b) {
  if (a.width_ != b.width_ || a.height_ != b.height_) return false;
  const size_t n = static_cast<size_t>(a.width_) * 3;
  for (int32_t y = 0; y < a.height_; ++y)
    if (std::memcmp(a.Row(y), b.Row(y), n) != 0) return false;
  return true;
}

}  // namespace orbel
