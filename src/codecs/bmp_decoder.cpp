// Our reader of Windows bitmaps (.bmp files and the bitmaps inside icons).
//
// A file is a 14-byte file header ("BM", pixel offset) followed by a
// device-independent bitmap: an info header, optional colour masks, an
// optional colour table, and the pixel rows. Icons store the same DIB
// without the file header, with the height doubled to cover a 1-bit AND mask
// after the colour rows. Every size, offset and count is checked against the
// bytes we hold before it is used.
#include "codecs/bmp_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "codecs/byte_reader.h"
#include "codecs/decoding_policy.h"

namespace orbel {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6;

struct DibInfo {
  uint32_t headerSize = 0;
  int32_t width = 0;
  int32_t height = 0;  // rows of colour data (an icon's stated height halved)
  bool topDown = false;
  uint16_t bits = 0;
  uint32_t compression = kBiRgb;
  uint32_t colorsUsed = 0;
  std::array<uint32_t, 4> masks{};  // red, green, blue, alpha
  size_t afterHeader = 0;           // offset of the colour table in the DIB
};

// One channel of a bit-field pixel: where it sits and how wide it is.
struct Channel {
  int shift = 0;
  int width = 0;
  uint32_t mask = 0;
  explicit Channel(uint32_t m) : mask(m) {
    if (!m) return;
    while (!(m & 1)) m >>= 1, ++shift;
    while (m & 1) m >>= 1, ++width;
  }
  uint8_t Get(uint32_t pixel) const {
    if (!width) return 0;
    const uint32_t v = (pixel & mask) >> shift;
    if (width >= 8) return static_cast<uint8_t>(v >> (width - 8));
    const uint32_t max = (1u << width) - 1;
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
  }
};

Error Fail(const std::string& why) { return Error{"bitmap: " + why}; }

// Parses the info header at the start of dib. False with the reason in
// error when it is not one we can read.
bool ParseInfo(std::span<const uint8_t> dib, bool iconMask, DibInfo& info, std::string& error) {
  const ByteReader r(dib);
  if (!r.Has(0, 12)) return error = "too short for an info header", false;
  info.headerSize = r.U32(0).value_or(0);
  int64_t height = 0;
  uint16_t planes = 0;
  if (info.headerSize == 12) {
    // The core header of OS/2 1.x: unsigned 16-bit sizes, no compression.
    info.width = r.U16(4).value_or(0);
    height = r.U16(6).value_or(0);
    planes = r.U16(8).value_or(0);
    info.bits = r.U16(10).value_or(0);
  } else if (info.headerSize >= 40 && info.headerSize <= 4096) {
    info.width = r.I32(4).value_or(0);
    height = r.I32(8).value_or(0);
    planes = r.U16(12).value_or(0);
    info.bits = r.U16(14).value_or(0);
    info.compression = r.U32(16).value_or(0);
    info.colorsUsed = r.U32(32).value_or(0);
  } else {
    return error = "unknown info header size " + std::to_string(info.headerSize), false;
  }
  // Fields of a header cut short read as zero here and are refused below;
  // the message says why.
  if (!r.Has(0, info.headerSize)) return error = "truncated info header", false;
  if (planes != 1) return error = "plane count is not 1", false;
  info.topDown = height < 0;
  if (height < 0) height = -height;
  if (iconMask) height /= 2;
  if (info.width <= 0 || height <= 0 || height > INT32_MAX)
    return error = "invalid size " + std::to_string(info.width) + "x" + std::to_string(height),
           false;
  info.height = static_cast<int32_t>(height);
  if (!Bitmap::SizeAllowed(info.width, info.height))
    return error =
               "too large (" + std::to_string(info.width) + "x" + std::to_string(info.height) + ")",
           false;
  switch (info.bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return error = "unsupported depth of " + std::to_string(info.bits) + " bits", false;
  }
  const uint32_t c = info.compression;
  const bool ok =
      c == kBiRgb || (c == kBiRle8 && info.bits == 8) || (c == kBiRle4 && info.bits == 4) ||
      ((c == kBiBitfields || c == kBiAlphaBitfields) && (info.bits == 16 || info.bits == 32));
  if (!ok)
    return error = "unsupported compression " + std::to_string(c) + " at " +
                   std::to_string(info.bits) + " bits",
           false;
  if ((c == kBiRle8 || c == kBiRle4) && (info.topDown || iconMask))
    return error = "compressed rows cannot be top-down or in an icon", false;

  info.afterHeader = info.headerSize;
  if (info.bits == 16) info.masks = {0x7C00, 0x03E0, 0x001F, 0};
  if (info.bits == 32) info.masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
  if (c == kBiBitfields || c == kBiAlphaBitfields) {
    const size_t n = c == kBiAlphaBitfields ? 4 : 3;
    // Version 2 and later headers hold the masks; a plain info header is
    // followed by them.
    size_t at = 40;
    if (info.headerSize < 40 + 4 * n) {
      if (!r.Has(info.headerSize, 4 * n)) return error = "truncated colour masks", false;
      at = info.headerSize;
      info.afterHeader += 4 * n;
    }
    for (size_t i = 0; i < n; ++i) info.masks[i] = r.U32(at + 4 * i).value_or(0);
    if (n == 3) info.masks[3] = 0;
  }
  return true;
}

// Colour table entries the pixels may index; the table in the file may be
// shorter (missing entries are black) but is never read past its end.
std::vector<Bgr> ReadPalette(std::span<const uint8_t> dib, const DibInfo& info, size_t available) {
  std::vector<Bgr> palette;
  if (info.bits > 8) return palette;
  const size_t full = size_t{1} << info.bits;
  size_t wanted = info.colorsUsed == 0 ? full : std::min<size_t>(info.colorsUsed, full);
  const size_t entry = info.headerSize == 12 ? 3 : 4;
  wanted = std::min(wanted, available / entry);
  palette.assign(full, Bgr{});
  for (size_t i = 0; i < wanted; ++i) {
    const size_t at = info.afterHeader + i * entry;
    palette[i] = Bgr{dib[at], dib[at + 1], dib[at + 2]};
  }
  return palette;
}

// Bytes of the colour table as stored (the pixels start after it in an
// icon).
size_t PaletteBytes(const DibInfo& info) {
  const size_t entry = info.headerSize == 12 ? 3 : 4;
  if (info.bits <= 8) {
    const size_t full = size_t{1} << info.bits;
    return entry * (info.colorsUsed == 0 ? full : std::min<size_t>(info.colorsUsed, full));
  }
  return entry * std::min<size_t>(info.colorsUsed, 256);
}

uint64_t RowStride(int32_t width, int bits) {
  return ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
}

// Uncompressed rows. alpha, when given, receives byte 4 of 32-bit pixels
// (or the alpha mask's channel).
bool DecodeRows(std::span<const uint8_t> rows, const DibInfo& info, const std::vector<Bgr>& palette,
                Bitmap& out, std::vector<uint8_t>* alpha, std::string& error) {
  const uint64_t stride = RowStride(info.width, info.bits);
  if (stride * static_cast<uint64_t>(info.height) > rows.size())
    return error = "truncated pixel data", false;
  const Channel r(info.masks[0]), g(info.masks[1]), b(info.masks[2]);
  const Channel a(info.bits == 32 && info.compression == kBiRgb ? 0xFF000000u : info.masks[3]);
  const int32_t w = info.width;
  for (int32_t row = 0; row < info.height; ++row) {
    const uint8_t* s = rows.data() + stride * static_cast<uint64_t>(row);
    const int32_t y = info.topDown ? row : info.height - 1 - row;
    uint8_t* d = out.Row(y);
    uint8_t* al = alpha ? alpha->data() + static_cast<size_t>(y) * w : nullptr;
    switch (info.bits) {
      case 1:
      case 4:
      case 8: {
        const int bits = info.bits, perByte = 8 / bits, mask = (1 << bits) - 1;
        for (int32_t x = 0; x < w; ++x, d += 3) {
          const int shift = 8 - bits * (x % perByte + 1);
          const Bgr c = palette[(s[x / perByte] >> shift) & mask];
          d[0] = c.B, d[1] = c.G, d[2] = c.R;
        }
        break;
      }
      case 24: std::memcpy(d, s, static_cast<size_t>(w) * 3); break;
      case 16:
        for (int32_t x = 0; x < w; ++x, d += 3) {
          const uint32_t p = LoadLe16(s + 2 * x);
          d[0] = b.Get(p), d[1] = g.Get(p), d[2] = r.Get(p);
          if (al) al[x] = a.Get(p);
        }
        break;
      default:  // 32
        for (int32_t x = 0; x < w; ++x, d += 3) {
          const uint32_t p = LoadLe32(s + 4 * x);
          d[0] = b.Get(p), d[1] = g.Get(p), d[2] = r.Get(p);
          if (al) al[x] = a.Get(p);
        }
        break;
    }
  }
  return true;
}

// Run-length encoded rows (RLE8 and RLE4), always bottom-up. Pixels the
// runs skip stay black; runs past the right edge are dropped.
bool DecodeRle(std::span<const uint8_t> data, const DibInfo& info, const std::vector<Bgr>& palette,
               Bitmap& out, std::string& error) {
  const bool four = info.compression == kBiRle4;
  int64_t x = 0, row = 0;  // row counts from the bottom
  size_t at = 0;
  auto put = [&](int index) {
    if (x < info.width && row < info.height) {
      const Bgr c = palette[static_cast<size_t>(index)];
      uint8_t* d = out.Row(static_cast<int32_t>(info.height - 1 - row)) + x * 3;
      d[0] = c.B, d[1] = c.G, d[2] = c.R;
    }
    ++x;
  };
  while (row < info.height) {
    if (data.size() - at < 2) return error = "truncated compressed data", false;
    const uint8_t count = data[at], value = data[at + 1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count && x < info.width; ++i)
        put(four ? (i % 2 ? value & 0x0F : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++row;
    } else if (value == 1) {  // end of bitmap
      return true;
    } else if (value == 2) {  // move right and up
      if (data.size() - at < 2) return error = "truncated compressed data", false;
      x += data[at];
      row += data[at + 1];
      at += 2;
    } else {  // a literal run of `value` pixels, padded to a 16-bit boundary
      const size_t bytes = four ? (value + 1u) / 2 : value;
      const size_t padded = (bytes + 1) & ~size_t{1};
      if (data.size() - at < padded) return error = "truncated compressed data", false;
      for (int i = 0; i < value; ++i) {
        const uint8_t byte = data[at + (four ? i / 2 : i)];
        put(four ? (i % 2 ? byte & 0x0F : byte >> 4) : byte);
      }
      at += padded;
    }
  }
  return true;
}

// The DIB at dib's start with its pixel rows at pixels (relative to dib).
// Without a given offset the rows follow the colour table.
Result<DecodedPicture> DecodeDibAt(std::span<const uint8_t> dib, std::optional<size_t> pixelsAt,
                                   bool iconMask) {
  DibInfo info;
  std::string error;
  if (!ParseInfo(dib, iconMask, info, error)) return Fail(error);
  const size_t tableEnd = info.afterHeader + PaletteBytes(info);
  const size_t at = pixelsAt.value_or(tableEnd);
  if (at > dib.size() || at < info.afterHeader) return Fail("invalid pixel data offset");
  const std::vector<Bgr> palette =
      ReadPalette(dib, info, std::min(at, dib.size()) - info.afterHeader);
  DecodedPicture pic;
  pic.Graphic.Pixels = Bitmap(info.width, info.height);
  if (pic.Graphic.Pixels.Empty()) return Fail("too large");
  pic.FullSize = {info.width, info.height};
  const std::span<const uint8_t> rows = dib.subspan(at);

  const bool rle = info.compression == kBiRle8 || info.compression == kBiRle4;
  std::vector<uint8_t> alpha;
  // Only icons are drawn with transparency; a bitmap file's fourth byte is
  // not alpha to the platform's bitmap either.
  const bool wantAlpha = iconMask && info.bits == 32;
  if (wantAlpha) alpha.assign(static_cast<size_t>(info.width) * info.height, 0);
  const bool ok = rle ? DecodeRle(rows, info, palette, pic.Graphic.Pixels, error)
                      : DecodeRows(rows, info, palette, pic.Graphic.Pixels,
                                   wantAlpha ? &alpha : nullptr, error);
  if (!ok) return Fail(error);

  if (iconMask) {
    const bool hasAlpha =
        wantAlpha && std::any_of(alpha.begin(), alpha.end(), [](uint8_t v) { return v != 0; });
    if (hasAlpha) {
      pic.Graphic.Mask = std::move(alpha);
    } else {
      // The AND mask: 1-bit rows after the colour rows, a set bit marks a
      // transparent pixel.
      const uint64_t colourBytes = RowStride(info.width, info.bits) * info.height;
      const uint64_t stride = RowStride(info.width, 1);
      if (rows.size() - colourBytes < stride * info.height) return Fail("truncated icon mask");
      pic.Graphic.Mask.assign(static_cast<size_t>(info.width) * info.height, 255);
      for (int32_t row = 0; row < info.height; ++row) {
        const uint8_t* s = rows.data() + colourBytes + stride * row;
        const int32_t y = info.topDown ? row : info.height - 1 - row;
        uint8_t* m = pic.Graphic.Mask.data() + static_cast<size_t>(y) * info.width;
        for (int32_t x = 0; x < info.width; ++x)
          if (s[x / 8] & (0x80 >> (x % 8))) m[x] = 0;
      }
    }
    DropOpaqueMask(pic.Graphic);
  }
  return pic;
}

}  // namespace

Result<DecodedPicture> DecodeDib(std::span<const uint8_t> dib, bool iconMask) {
  try {
    return DecodeDibAt(dib, std::nullopt, iconMask);
  } catch (const std::bad_alloc&) {
    return Fail("out of memory");
  }
}

Result<DecodedPicture> DecodeBmpBytes(std::span<const uint8_t> file) {
  // The file header: "BM", the file size, two reserved words, where the
  // pixel rows start.
  const ByteReader r(file);
  if (!r.Has(0, kFileHeaderSize + 12)) return Fail("file too short");
  if (file[0] != 'B' || file[1] != 'M') return Fail("no BM signature");
  const uint32_t pixelOffset = r.U32(10).value_or(0);
  if (pixelOffset < kFileHeaderSize || pixelOffset > file.size())
    return Fail("invalid pixel data offset");
  try {
    return DecodeDibAt(file.subspan(kFileHeaderSize), size_t{pixelOffset} - kFileHeaderSize, false);
  } catch (const std::bad_alloc&) {
    return Fail("out of memory");
  }
}

}  // namespace orbel
