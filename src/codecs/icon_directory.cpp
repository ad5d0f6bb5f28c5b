#include "codecs/icon_directory.h"

#include <cstring>

#include "codecs/bmp_decoder.h"
#include "codecs/byte_reader.h"

namespace orbel {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(std::span<const uint8_t> d) {
  return d.size() >= 8 && std::memcmp(d.data(), kPngSignature, 8) == 0;
}

// Area and bits per pixel from the image's own header; false when the image
// is not readable enough to judge.
bool Judge(std::span<const uint8_t> d, uint64_t& area, uint32_t& depth) {
  if (IsPng(d)) {
    // The first chunk of a PNG is IHDR: width, height, bit depth, colour type.
    const ByteReader png(d, ByteReader::Order::BigEndian);
    if (!png.Has(0, 8 + 8 + 13) || std::memcmp(d.data() + 12, "IHDR", 4) != 0) return false;
    const uint32_t w = png.U32(16).value_or(0), h = png.U32(20).value_or(0);
    const uint8_t bitDepth = d[24], colorType = d[25];
    const uint32_t channels = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    area = uint64_t{w} * h;
    depth = bitDepth * channels;
    return true;
  }
  // A bitmap's info header (40 bytes or more): size, width, height, planes,
  // bits per pixel.
  const ByteReader dib(d);
  const std::optional<uint32_t> headerSize = dib.U32(0);
  const std::optional<int32_t> w = dib.I32(4), h = dib.I32(8);
  const std::optional<uint16_t> bits = dib.U16(14);
  if (!headerSize || *headerSize < 40 || !w || !h || !bits) return false;
  if (*w <= 0 || *h == 0) return false;
  // The stated height counts the colour rows and the mask rows together.
  area = static_cast<uint64_t>(*w) * (static_cast<uint64_t>(*h < 0 ? -int64_t{*h} : *h) / 2);
  depth = *bits;
  return true;
}

}  // namespace

std::optional<IconEntry> ChooseIconEntry(std::span<const uint8_t> file) {
  // The directory: reserved 0, type 1 (icon), the number of entries, then
  // 16 bytes an entry, of which the image's size and offset are trusted.
  const ByteReader r(file);
  const std::optional<uint16_t> count = r.U16(4);
  if (r.U16(0) != 0 || r.U16(2) != 1 || !count || *count == 0 || !r.Has(6, *count * size_t{16}))
    return std::nullopt;
  std::optional<IconEntry> best;
  uint64_t bestArea = 0;
  uint32_t bestDepth = 0;
  for (size_t i = 0; i < *count; ++i) {
    const size_t e = 6 + 16 * i;
    const std::optional<std::span<const uint8_t>> data =
        r.Span(r.U32(e + 12).value_or(0), r.U32(e + 8).value_or(0));
    if (!data) continue;
    uint64_t area = 0;
    uint32_t depth = 0;
    if (!Judge(*data, area, depth)) continue;
    if (!best || area > bestArea || (area == bestArea && depth > bestDepth)) {
      best = IconEntry{i, *data, IsPng(*data)};
      bestArea = area;
      bestDepth = depth;
    }
  }
  return best;
}

Result<DecodedPicture> DecodeIconBytes(std::span<const uint8_t> file, const PngReader& readPng) {
  const std::optional<IconEntry> entry = ChooseIconEntry(file);
  if (!entry) return Error{"icon: not an icon file, or no readable image"};
  Result<DecodedPicture> r = entry->Png ? readPng(entry->Data) : DecodeDib(entry->Data, true);
  if (!r) return Error{"icon: " + r.Message()};
  return r;
}

}  // namespace orbel
