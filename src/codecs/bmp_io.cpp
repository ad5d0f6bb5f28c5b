#include "codecs/bmp_io.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace orbel {

namespace {

uint16_t Le16(std::span<const uint8_t> d, size_t at) {
  return static_cast<uint16_t>(d[at] | (d[at + 1] << 8));
}
uint32_t Le32(std::span<const uint8_t> d, size_t at) {
  return static_cast<uint32_t>(d[at]) | (static_cast<uint32_t>(d[at + 1]) << 8) |
         (static_cast<uint32_t>(d[at + 2]) << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}
void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  v[at] = static_cast<uint8_t>(x);
  v[at + 1] = static_cast<uint8_t>(x >> 8);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + static_cast<size_t>(i)] = static_cast<uint8_t>(x >> (8 * i));
}

constexpr size_t kFileHeaderSize = 14;

// Uncompressed 24- and 32-bit rows: blue, green, red (and an unused byte).
// The rows must all be in the file before anything is allocated, so a tiny
// file cannot claim a huge picture.
bool DecodeDirect(std::span<const uint8_t> data, const BmpHeader& h, std::optional<Bitmap>& out,
                  std::string& error) {
  const uint64_t bytesPerPixel = h.BitCount / 8;
  const uint64_t stride = ((static_cast<uint64_t>(h.Width) * h.BitCount + 31) / 32) * 4;
  const uint64_t need = stride * static_cast<uint64_t>(h.Height);
  if (h.PixelOffset > data.size() || data.size() - h.PixelOffset < need) {
    error = "truncated pixel data";
    return false;
  }
  if (auto b = Bitmap::Create(h.Width, h.Height)) out = std::move(*b);
  if (!out || out->Empty()) {
    error = "bitmap too large";
    return false;
  }
  for (int32_t row = 0; row < h.Height; ++row) {
    const uint8_t* src = data.data() + h.PixelOffset + stride * static_cast<uint64_t>(row);
    const int32_t y = h.TopDown ? row : h.Height - 1 - row;
    uint8_t* dst = out->Row(y);
    if (bytesPerPixel == 3) {
      std::memcpy(dst, src, static_cast<size_t>(h.Width) * 3);
    } else {
      for (int32_t x = 0; x < h.Width; ++x, src += 4, dst += 3) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
      }
    }
  }
  return true;
}

bool DecodePixels(std::span<const uint8_t> data, const BmpHeader& h, std::optional<Bitmap>& out,
                  std::string& error) {
  if (h.Compression == 0 && (h.BitCount == 24 || h.BitCount == 32))
    return DecodeDirect(data, h, out, error);
  error = "unsupported bitmap format (" + std::to_string(h.BitCount) + " bits, compression " +
          std::to_string(h.Compression) + ")";
  return false;
}

}  // namespace

std::optional<BmpHeader> ParseBmpHeader(std::span<const uint8_t> data, std::string& error) {
  if (data.size() < kFileHeaderSize + 12) {
    error = "file too short for a bitmap header";
    return std::nullopt;
  }
  if (data[0] != 'B' || data[1] != 'M') {
    error = "not a bitmap file (no BM signature)";
    return std::nullopt;
  }
  BmpHeader h;
  h.PixelOffset = Le32(data, 10);
  h.InfoSize = Le32(data, 14);
  uint16_t planes = 0;
  if (h.InfoSize == 12) {
    h.Width = Le16(data, 18);
    h.Height = Le16(data, 20);  // the core header's sizes are unsigned
    planes = Le16(data, 22);
    h.BitCount = Le16(data, 24);
    h.TopDown = false;
  } else if (h.InfoSize >= 40 && h.InfoSize <= 1024) {
    if (data.size() < kFileHeaderSize + 40) {
      error = "file too short for its info header";
      return std::nullopt;
    }
    h.Width = static_cast<int32_t>(Le32(data, 18));
    const int32_t height = static_cast<int32_t>(Le32(data, 22));
    planes = Le16(data, 26);
    h.BitCount = Le16(data, 28);
    h.Compression = Le32(data, 30);
    h.ImageSize = Le32(data, 34);
    if (height == std::numeric_limits<int32_t>::min()) {
      error = "invalid bitmap height";
      return std::nullopt;
    }
    h.TopDown = height < 0;
    h.Height = height < 0 ? -height : height;
  } else {
    error = "unknown bitmap info header size " + std::to_string(h.InfoSize);
    return std::nullopt;
  }
  if (kFileHeaderSize + static_cast<uint64_t>(h.InfoSize) > data.size()) {
    error = "file too short for its info header";
    return std::nullopt;
  }
  if (planes != 1) {
    error = "invalid bitmap plane count";
    return std::nullopt;
  }
  if (h.Width <= 0 || h.Height <= 0) {
    error = "invalid bitmap size " + std::to_string(h.Width) + "x" + std::to_string(h.Height);
    return std::nullopt;
  }
  if (!Bitmap::SizeAllowed(h.Width, h.Height)) {
    error = "bitmap too large (" + std::to_string(h.Width) + "x" + std::to_string(h.Height) + ")";
    return std::nullopt;
  }
  if (h.PixelOffset < kFileHeaderSize + h.InfoSize || h.PixelOffset > data.size()) {
    error = "invalid pixel data offset";
    return std::nullopt;
  }
  return h;
}

BmpReadResult ReadBmp(std::span<const uint8_t> data) {
  BmpReadResult r;
  const std::optional<BmpHeader> h = ParseBmpHeader(data, r.Error);
  if (!h) return r;
  std::optional<Bitmap> out;
  if (!DecodePixels(data, *h, out, r.Error)) return r;
  r.Picture = std::move(out);
  return r;
}

BmpReadResult ReadBmpFile(const std::string& path) {
  BmpReadResult r;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    r.Error = "cannot open " + path + " (missing or not a regular file)";
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.Error = "cannot open " + path;
    return r;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > kMaxBmpFileBytes) {
    r.Error = "cannot read " + path + " (unreadable or too large)";
    return r;
  }
  in.seekg(0, std::ios::beg);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    r.Error = "cannot read " + path;
    return r;
  }
  r = ReadBmp(bytes);
  if (!r.Ok()) r.Error = path + ": " + r.Error;
  return r;
}

std::vector<uint8_t> EncodeBmp24(const Bitmap& picture) {
  const uint32_t w = static_cast<uint32_t>(picture.Width()), h = static_cast<uint32_t>(picture.Height());
  const size_t stride = Bitmap::StrideFor(picture.Width());
  const size_t pixelBytes = stride * h;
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
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
    if (out) out.close();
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
