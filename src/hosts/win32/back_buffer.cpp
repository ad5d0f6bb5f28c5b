/*
 * Keeps one 32-bit top-down DIB section selected into a memory DC, made again only when the
 * requested size changes. It converts 24-bit Bitmap rows into the DIB and fills rectangles in it.
 * Ensure must have succeeded before Put or Fill, which write bits_ directly with width_ pixels a
 * row and check no bounds themselves. Release restores the DC's earlier bitmap before deleting
 * anything, runs on every failure and on destruction, and leaves every field zero.
 */
#include "hosts/win32/back_buffer.h"

#include <algorithm>

#include "raster/bgr_rows.h"

namespace orbel::platform {

bool TBackBuffer::Ensure(HDC compatible, int32_t width, int32_t height) {
  if (dib_ && width == width_ && height == height_) return true;
  Release();
  // A zero or negative size leaves the buffer released and returns false.
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  // 32-bit rows need no padding, so row y starts at bits_ + y * width_, which is how Put and Fill
  // index it.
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
  previous_ = SelectObject(dc_, dib_);
  bits_ = static_cast<uint32_t*>(bits);
  width_ = width;
  height_ = height;
  return true;
}

void TBackBuffer::Put(const Bitmap& src, int32_t sx, int32_t sy, const Rect& dst) {
  for (int32_t y = 0; y < dst.Height(); ++y)
    BgrRowTo32(src.Row(sy + y) + static_cast<size_t>(sx) * 3,
               bits_ + static_cast<size_t>(dst.Top + y) * static_cast<size_t>(width_) + dst.Left,
               dst.Width());
}

void TBackBuffer::Fill(const Rect& dst, TColor color) {
  // The same 32-bit value BgrRowTo32 makes of the colour's pixel.
  const auto c = static_cast<uint32_t>(color);
  // Swaps the red and blue bytes: 0x00112233 becomes 0x00332211.
  const uint32_t pixel = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  for (int32_t y = dst.Top; y < dst.Bottom; ++y)
    std::fill_n(bits_ + static_cast<size_t>(y) * static_cast<size_t>(width_) + dst.Left,
                dst.Width(), pixel);
}

void TBackBuffer::Release() {
  if (dc_) {
    // The DIB is selected out before the DC is deleted, so it is not still in a DC when
    // DeleteObject frees it.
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
