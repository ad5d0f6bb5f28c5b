// Bitmap: a 24-bit picture in the platform's device-independent layout.
//
// Rows run top to bottom; each pixel is three bytes blue, green, red; each
// row is padded to a multiple of four bytes. That is exactly what a top-down
// 24-bit DIB section expects, so the Windows layer blits a Bitmap without
// converting it. All pixel work of the engine (copies, blends, rotations,
// drawing through regions) happens on Bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "base/result.h"
#include "raster/geometry.h"

namespace orbel {

// The platform colour encoding: 0x00BBGGRR for a plain colour; negative
// values are system colours (resolved by the platform layer).
using TColor = int32_t;

struct Bgr {
  uint8_t B = 0, G = 0, R = 0;
  friend constexpr bool operator==(Bgr, Bgr) = default;
  static constexpr Bgr FromColor(TColor c) {
    return {static_cast<uint8_t>((c >> 16) & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
            static_cast<uint8_t>(c & 0xFF)};
  }
  constexpr TColor ToColor() const { return (B << 16) | (G << 8) | R; }
  // As the colour value, in hex: Bgr{1, 2, 3} prints as 010203.
  friend std::ostream& operator<<(std::ostream& os, Bgr c);
};

class Bitmap {
 public:
  // For producers that write every pixel themselves (decoders, resizers):
  // the pixels start undefined instead of black, which spares clearing a
  // large picture only to overwrite it. Row padding is still zeroed.
  enum class Contents { Black, Unset };

  // Refuses sizes whose pixel data would exceed this (256 MiB), so no
  // decoder or resize can be talked into an absurd allocation.
  static constexpr size_t kMaxBytes = size_t{256} << 20;

  Bitmap() = default;
  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  // A moved-from bitmap is empty.
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  // For sizes known to be allowed: fixed ones, ones already checked with
  // SizeAllowed, or another bitmap's. A refused size (negative, or over
  // kMaxBytes) gives an empty bitmap, never a half-made one. Pixels start
  // black. A size that comes from outside goes through Create.
  Bitmap(int32_t width, int32_t height, Contents contents = Contents::Black);

  // Checked construction: a failure when the size is not allowed. A size
  // with a zero side is allowed and gives an empty bitmap.
  static Result<Bitmap> Create(int32_t width, int32_t height, Contents contents = Contents::Black);
  static bool SizeAllowed(int32_t width, int32_t height);
  static size_t StrideFor(int32_t width) {
    return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  }

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  Size GetSize() const { return {width_, height_}; }
  Rect Bounds() const { return {0, 0, width_, height_}; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  size_t Stride() const { return stride_; }

  uint8_t* Row(int32_t y) { return data_.get() + static_cast<size_t>(y) * stride_; }
  const uint8_t* Row(int32_t y) const { return data_.get() + static_cast<size_t>(y) * stride_; }
  uint8_t* Data() { return data_.get(); }
  const uint8_t* Data() const { return data_.get(); }
  size_t ByteSize() const { return bytes_; }

  Bgr Pixel(int32_t x, int32_t y) const {
    const uint8_t* p = Row(y) + static_cast<size_t>(x) * 3;
    return {p[0], p[1], p[2]};
  }
  void SetPixel(int32_t x, int32_t y, Bgr c) {
    uint8_t* p = Row(y) + static_cast<size_t>(x) * 3;
    p[0] = c.B;
    p[1] = c.G;
    p[2] = c.R;
  }

  // Resizes, keeping the overlapping top-left pixels and filling the added
  // area with fill (as a canvas's brush colour does when a bitmap grows).
  // A failure, leaving the bitmap unchanged, when the size is not allowed.
  Result<void> Resize(int32_t width, int32_t height, Bgr fill = {});
  void Fill(Bgr c);
  // Fills r clipped to the bitmap.
  void FillRect(Rect r, Bgr c);

  // Pixel equality (padding bytes are not compared).
  friend bool operator==(const Bitmap& a, const Bitmap& b);
  // The size; a small bitmap (up to kPrintedSide on each side) row by row
  // as Bgr values, a larger one with a hash of its pixels, so a failing
  // test shows what differs.
  static constexpr int32_t kPrintedSide = 16;
  friend std::ostream& operator<<(std::ostream& os, const Bitmap& b);

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  size_t stride_ = 0;
  size_t bytes_ = 0;
  std::unique_ptr<uint8_t[]> data_;
};

}  // namespace orbel
