/*
 * Keeps a 32-bit top-down DIB section selected into a memory DC and copies rectangles of a 24-bit
 * Bitmap into it. Ensure rebuilds it only when the size changes, and must succeed before Put,
 * which writes through bits_. Release puts back the DC's earlier object before deleting both
 * handles, and zeroes the size so the next Ensure rebuilds.
 */
#include "platform/win32/hosts/back_buffer.h"

#include <cstring>

namespace orbel::platform {
namespace {

// n pixels of 3 bytes (B, G, R) to 4 (B, G, R, 0), four at a time from
// three 32-bit words (the processors Windows runs on here are
// little-endian).
void RowTo32(const uint8_t* s, uint32_t* d, int32_t n) {
  int32_t i = 0;
  // Four pixels take 12 bytes, exactly three words.
  for (; i + 4 <= n; i += 4, s += 12, d += 4) {
    uint32_t a, b, c;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + 4, 4);
    std::memcpy(&c, s + 8, 4);
    d[0] = a & 0xFFFFFFu;
    // Pixel 1's bytes are a's top byte (B) and b's low two bytes (G, R).
    d[1] = (a >> 24) | ((b & 0xFFFFu) << 8);
    d[2] = (b >> 16) | ((c & 0xFFu) << 16);
    d[3] = c >> 8;
  }
  for (; i < n; ++i, s += 3, ++d) d[0] = s[0] | (uint32_t{s[1]} << 8) | (uint32_t{s[2]} << 16);
}

}  // namespace

bool TBackBuffer::Ensure(HDC compatible, int32_t width, int32_t height) {
  if (dib_ && width == width_ && height == height_) return true;
  Release();
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  // A negative height makes row 0 the top, so Put finds row y at bits_ + y * width_.
  bi.bmiHeader.biHeight = -height;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dib_ = CreateDIBSection(compatible, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  dc_ = dib_ ? CreateCompatibleDC(compatible) : nullptr;
  if (!dib_ || !dc_ || !bits) {
    Release();
    return false;
  }
  // The DC's earlier object is kept so Release can select it back before deleting the DIB.
  previous_ = SelectObject(dc_, dib_);
  bits_ = static_cast<uint32_t*>(bits);
  width_ = width;
  height_ = height;
  return true;
}

void TBackBuffer::Put(const Bitmap& src, int32_t sx, int32_t sy, const Rect& dst) {
  // Nothing is clipped here: dst must lie inside the buffer, and the source rows and columns must
  // exist in src.
  for (int32_t y = 0; y < dst.Height(); ++y)
    RowTo32(src.Row(sy + y) + static_cast<size_t>(sx) * 3,
            bits_ + static_cast<size_t>(dst.Top + y) * static_cast<size_t>(width_) + dst.Left,
            dst.Width());
}

void TBackBuffer::Release() {
  if (dc_) {
    if (previous_) SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  if (dib_) DeleteObject(dib_);
  dc_ = nullptr;
  dib_ = nullptr;
  previous_ = nullptr;
  bits_ = nullptr;
  width_ = height_ = 0;
}

}  // namespace orbel::platform
