/*
 * Implements Bitmap, which owns one block of stride times height bytes. The checked paths (Create,
 * Resize) test SizeAllowed and report a refused size as an Error. The plain constructor instead
 * yields an empty bitmap with no data. Copies duplicate the whole block, padding included, and
 * moves hand the block over and zero the source's sizes. Equality and printing look only at the
 * width * 3 pixel bytes of each row.
 */
#include "raster/bitmap.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <ostream>
#include <string>
#include <utility>

namespace orbel {

// Dividing kMaxBytes by height, instead of multiplying stride by height, cannot overflow. Width
// 1000 gives a stride of 3000, so at most 89478 rows fit.
bool Bitmap::SizeAllowed(int32_t width, int32_t height) {
  if (width < 0 || height < 0) return false;
  if (width == 0 || height == 0) return true;
  const size_t stride = StrideFor(width);
  return stride <= kMaxBytes / static_cast<size_t>(height);
}

Bitmap::Bitmap(int32_t width, int32_t height, Contents contents) {
  // A zero side is allowed but still returns here, leaving every field zero and data_ null.
  if (!SizeAllowed(width, height) || width == 0 || height == 0) return;
  width_ = width;
  height_ = height;
  stride_ = StrideFor(width);
  bytes_ = stride_ * static_cast<size_t>(height);
  if (contents == Contents::Black) {
    data_ = std::make_unique<uint8_t[]>(bytes_);  // value-initialised: zero
    return;
  }
  data_ = std::make_unique_for_overwrite<uint8_t[]>(bytes_);
  // Padding is never a pixel, so no producer writes it; keep it defined
  // for whoever copies whole rows (a file writer, a blit).
  const size_t used = static_cast<size_t>(width) * 3;
  // Width 5 needs 15 bytes in a 16-byte stride, so one byte per row is cleared. Width 4 fills 12
  // of 12, so nothing is.
  if (used != stride_)
    for (int32_t y = 0; y < height; ++y) std::memset(Row(y) + used, 0, stride_ - used);
}

Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_), height_(other.height_), stride_(other.stride_), bytes_(other.bytes_) {
  // An empty source has bytes_ 0, so the copy keeps data_ null.
  if (bytes_ == 0) return;
  data_ = std::make_unique_for_overwrite<uint8_t[]>(bytes_);
  std::memcpy(data_.get(), other.data_.get(), bytes_);
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  // The full copy is built before anything is replaced, so if allocating it throws, *this keeps
  // its old pixels.
  if (this != &other) *this = Bitmap(other);
  return *this;
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      stride_(std::exchange(other.stride_, 0)),
      bytes_(std::exchange(other.bytes_, 0)),
      data_(std::move(other.data_)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this == &other) return *this;
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  stride_ = std::exchange(other.stride_, 0);
  bytes_ = std::exchange(other.bytes_, 0);
  data_ = std::move(other.data_);
  return *this;
}

namespace {

Error RefusedSize(int32_t width, int32_t height) {
  return Error{"bitmap size " + std::to_string(width) + "x" + std::to_string(height) +
               " not allowed"};
}

}  // namespace

Result<Bitmap> Bitmap::Create(int32_t width, int32_t height, Contents contents) {
  if (!SizeAllowed(width, height)) return RefusedSize(width, height);
  return Bitmap(width, height, contents);
}

// The check comes first, so a refused size changes nothing. The same size returns at once, without
// applying fill. Growing 4x2 to 6x3 copies the 4x2 corner and leaves the two new columns and the
// new row in fill.
Result<void> Bitmap::Resize(int32_t width, int32_t height, Bgr fill) {
  if (!SizeAllowed(width, height)) return RefusedSize(width, height);
  if (width == width_ && height == height_) return Success();
  Bitmap next(width, height);
  next.Fill(fill);
  const int32_t w = std::min(width, width_), h = std::min(height, height_);
  for (int32_t y = 0; y < h; ++y) std::memcpy(next.Row(y), Row(y), static_cast<size_t>(w) * 3);
  *this = std::move(next);
  return Success();
}

void Bitmap::Fill(Bgr c) { FillRect(Bounds(), c); }

void Bitmap::FillRect(Rect r, Bgr c) {
  r.Intersect(Bounds());
  if (r.IsEmpty()) return;
  const size_t n = static_cast<size_t>(r.Width());
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    uint8_t* p = Row(y) + static_cast<size_t>(r.Left) * 3;
    // A grey (B == G == R) is the same byte three times, so one memset covers the span.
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
  // Only pixel bytes are compared, so bitmaps differing only in padding are equal.
  const size_t n = static_cast<size_t>(a.width_) * 3;
  for (int32_t y = 0; y < a.height_; ++y)
    if (std::memcmp(a.Row(y), b.Row(y), n) != 0) return false;
  return true;
}

std::ostream& operator<<(std::ostream& os, Bgr c) {
  // The stream's flags and fill are put back, so later output is unaffected. Bgr{0, 0, 255} prints
  // as 0000ff.
  const std::ios::fmtflags flags = os.flags();
  const char fill = os.fill('0');
  os << std::hex << std::setw(6) << c.ToColor();
  os.flags(flags);
  os.fill(fill);
  return os;
}

std::ostream& operator<<(std::ostream& os, const Bitmap& b) {
  os << b.GetSize() << " bitmap";
  if (b.Empty()) return os;
  // A 17x1 bitmap already gets the hash instead of the grid.
  if (b.width_ > Bitmap::kPrintedSide || b.height_ > Bitmap::kPrintedSide) {
    // FNV-1a over the pixel bytes (padding left out).
    uint32_t hash = 2166136261u;
    for (int32_t y = 0; y < b.height_; ++y)
      for (size_t i = 0; i < static_cast<size_t>(b.width_) * 3; ++i)
        hash = (hash ^ b.Row(y)[i]) * 16777619u;
    const std::ios::fmtflags flags = os.flags();
    os << ", pixel hash " << std::hex << hash;
    os.flags(flags);
    return os;
  }
  os << " {";
  for (int32_t y = 0; y < b.height_; ++y) {
    os << "\n ";
    for (int32_t x = 0; x < b.width_; ++x) os << ' ' << b.Pixel(x, y);
  }
  return os << "\n}";
}

}  // namespace orbel
