#include "codecs/icon_directory.h"

#include <cstring>

namespace orbel {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint16_t Le16(std::span<const uint8_t> d, size_t at) {
  return static_cast<uint16_t>(d[at] | (d[at + 1] << 8));
}
uint32_t Le32(std::span<const uint8_t> d, size_t at) {
  return uint32_t{d[at]} | uint32_t{d[at + 1]} << 8 | uint32_t{d[at + 2]} << 16 |
         uint32_t{d[at + 3]} << 24;
}
uint32_t Be32(std::span<const uint8_t> d, size_t at) {
  return uint32_t{d[at]} << 24 | uint32_t{d[at + 1]} << 16 | uint32_t{d[at + 2]} << 8 |
         uint32_t{d[at + 3]};
}

bool IsPng(std::span<const uint8_t> d) {
  return d.size() >= 8 && std::memcmp(d.data(), kPngSignature, 8) == 0;
}

// Area and bits per pixel from the image's own header; false when the image
// is not readable enough to judge.
bool Judge(std::span<const uint8_t> d, uint64_t& area, uint32_t& depth) {
  if (IsPng(d)) {
    // The first chunk of a PNG is IHDR: width, height, bit depth, colour type.
    if (d.size() < 8 + 8 + 13 || std::memcmp(d.data() + 12, "IHDR", 4) != 0) return false;
    const uint32_t w = Be32(d, 16), h = Be32(d, 20);
    const uint8_t bitDepth = d[24], colorType = d[25];
    const uint32_t channels = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    area = uint64_t{w} * h;
    depth = bitDepth * channels;
    return true;
  }
  if (d.size() < 16) return false;
  const uint32_t headerSize = Le32(d, 0);
  if (headerSize < 40) return false;
  const int32_t w = static_cast<int32_t>(Le32(d, 4));
  const int32_t h = static_cast<int32_t>(Le32(d, 8));
  if (w <= 0 || h == 0) return false;
  // The stated height counts the colour rows and the mask rows together.
  area = static_cast<uint64_t>(w) * (static_cast<uint64_t>(h < 0 ? -int64_t{h} : h) / 2);
  depth = Le16(d, 14);
  return true;
}

}  // namespace

std::optional<IconEntry> ChooseIconEntry(std::span<const uint8_t> file) {
  if (file.size() < 6 || Le16(file, 0) != 0 || Le16(file, 2) != 1) return std::nullopt;
  const size_t count = Le16(file, 4);
  if (count == 0 || file.size() - 6 < count * 16) return std::nullopt;
  std::optional<IconEntry> best;
  uint64_t bestArea = 0;
  uint32_t bestDepth = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t e = 6 + 16 * i;
    const uint32_t size = Le32(file, e + 8), offset = Le32(file, e + 12);
    if (offset > file.size() || size > file.size() - offset) continue;
    const std::span<const uint8_t> data = file.subspan(offset, size);
    uint64_t area = 0;
    uint32_t depth = 0;
    if (!Judge(data, area, depth)) continue;
    if (!best || area > bestArea || (area == bestArea && depth > bestDepth)) {
      best = IconEntry{i, data, IsPng(data)};
      bestArea = area;
      bestDepth = depth;
    }
  }
  return best;
}

}  // namespace orbel
