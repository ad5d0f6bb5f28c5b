/*
 * Writes pictures as uncompressed 24-bit bottom-up bitmap files: EncodeBmp24 lays out a 14-byte
 * file header, a 40-byte info header and the pixel rows in memory, and WriteBmpFile writes those
 * bytes to a ".part" file beside the target and renames it over the target.
 */
#include "codecs/bmp_io.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace orbel {

namespace {

// Little-endian stores into the already sized vector, the byte order bitmap headers hold their
// numbers in.
void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  v[at] = static_cast<uint8_t>(x);
  v[at + 1] = static_cast<uint8_t>(x >> 8);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + static_cast<size_t>(i)] = static_cast<uint8_t>(x >> (8 * i));
}

constexpr size_t kFileHeaderSize = 14;

}  // namespace

std::vector<uint8_t> EncodeBmp24(const Bitmap& picture) {
  const uint32_t w = static_cast<uint32_t>(picture.Width()),
                 h = static_cast<uint32_t>(picture.Height());
  const size_t stride = Bitmap::StrideFor(picture.Width());
  const size_t pixelBytes = stride * h;
  // Zero-filled, so fields left unset (compression, colours used, important colours) read as 0 and
  // each row's padding past w * 3 bytes stays zero.
  std::vector<uint8_t> out(kFileHeaderSize + 40 + pixelBytes, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<uint32_t>(out.size()));
  Put32(out, 10, kFileHeaderSize + 40);
  Put32(out, 14, 40);
  Put32(out, 18, w);
  Put32(out, 22, h);
  Put16(out, 26, 1);
  Put16(out, 28, 24);
  Put32(out, 34, static_cast<uint32_t>(pixelBytes));
  Put32(out, 38, 2835);  // 72 dpi
  Put32(out, 42, 2835);
  for (uint32_t row = 0; row < h; ++row) {
    // Bottom-up: file row 0 holds the picture's last row, so with h = 3 file rows 0, 1 and 2 hold
    // y = 2, 1 and 0.
    const int32_t y = static_cast<int32_t>(h - 1 - row);
    std::memcpy(out.data() + kFileHeaderSize + 40 + stride * row, picture.Row(y),
                static_cast<size_t>(w) * 3);
  }
  return out;
}

bool WriteBmpFile(const std::string& path, const Bitmap& picture, std::string& error) {
  if (picture.Empty()) {
    error = "refusing to write an empty picture to " + path;
    return false;
  }
  const std::vector<uint8_t> bytes = EncodeBmp24(picture);
  // Written beside the target and renamed over it, so a failed write (full
  // disk, killed process) leaves any old file whole.
  const std::filesystem::path target(path);
  std::filesystem::path temp = target;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out)
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    if (out) out.close();
    // Reached when opening, writing or closing fails; the partial temp file is removed before
    // returning.
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      error = "cannot write " + path;
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace orbel
