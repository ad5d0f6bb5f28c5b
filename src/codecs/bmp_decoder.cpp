// Our reader of Windows bitmaps (.bmp files and the bitmaps inside icons),
// the one both builds use, so the same bytes give the same pixels
// everywhere.
//
// A file is a 14-byte file header ("BM", pixel offset) followed by a
// device-independent bitmap: an info header, optional colour masks, an
// optional colour table, and the pixel rows. Icons store the same DIB
// without the file header, with the height doubled to cover a 1-bit AND mask
// after the colour rows. Every size, offset and count is checked against the
// bytes we hold before it is used, and the rows' extent before the picture
// is allocated.
//
// The info header comes in three families, told apart by its size:
//   12         the core header of OS/2 1.x: 16-bit unsigned sizes, 3-byte
//              colour table entries, no compression;
//   16..39, 64 the OS/2 2.x header, any length from 16 bytes (fields it cuts
//              off read as zero), where compression 3 and 4 mean Huffman
//              and RLE24 coding, which we refuse;
//   40 and up  the Windows headers (40, 52 and 56 bytes, version 4 of 108
//              and 5 of 124 bytes, and any longer one read by the fields
//              we know), with masks in the header from 52 bytes on.
// Fields that say nothing about how to read the rows (file size, image
// size, planes, resolution, colour profile) are not trusted and not checked.
#include "codecs/bmp_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "codecs/byte_reader.h"
#include "codecs/decoding_policy.h"

namespace orbel {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kMaxHeaderSize = 4096;
constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiJpeg = 4, kBiPng = 5,
                   kBiAlphaBitfields = 6;

enum class HeaderFamily : uint8_t { Core, Os2, Windows };

struct DibInfo {
  uint32_t headerSize = 0;
  HeaderFamily family = HeaderFamily::Windows;
  int32_t width = 0;
  int32_t height = 0;  // rows of colour data (an icon's stated height halved)
  bool topDown = false;
  uint16_t bits = 0;
  uint32_t compression = kBiRgb;
  uint32_t colorsUsed = 0;
  std::array<uint32_t, 4> masks{};  // red, green, blue, alpha
  size_t afterHeader = 0;           // offset of the colour table in the DIB
  size_t entrySize = 4;             // bytes of a colour table entry

  bool Rle() const { return compression == kBiRle8 || compression == kBiRle4; }
  // Entries the colour table holds by the header's word.
  uint64_t TableEntries() const {
    if (colorsUsed != 0) return colorsUsed;
    return bits <= 8 ? uint64_t{1} << bits : 0;
  }
};

// One channel of a bit-field pixel: where it sits, how wide it is, and its
// n-bit values scaled to 8 bits as round(v * 255 / (2^n - 1)), so that
// the largest value of any width is 255 and every 8-bit channel is itself.
class Channel {
 public:
  explicit Channel(uint32_t m) : mask_(m) {
    if (!m) return;
    while (!(m & 1)) m >>= 1, ++shift_;
    while (m & 1) m >>= 1, ++width_;
    if (width_ <= kTableBits) {
      table_.resize(size_t{1} << width_);
      for (uint32_t v = 0; v < table_.size(); ++v) table_[v] = Scale(v);
    }
  }
  uint8_t Get(uint32_t pixel) const {
    const uint32_t v = (pixel & mask_) >> shift_;
    if (!table_.empty()) return table_[v];
    return width_ ? Scale(v) : 0;
  }

 private:
  static constexpr int kTableBits = 12;
  uint8_t Scale(uint32_t v) const {
    const uint64_t max = (uint64_t{1} << width_) - 1;
    return static_cast<uint8_t>((uint64_t{v} * 255 + max / 2) / max);
  }
  uint32_t mask_ = 0;
  int shift_ = 0;
  int width_ = 0;
  std::vector<uint8_t> table_;
};

// Whether the set bits of m are one run (an empty mask is one too).
bool Contiguous(uint32_t m) {
  if (!m) return true;
  while (!(m & 1)) m >>= 1;
  return (m & (m + 1)) == 0;
}

Error Fail(const std::string& why) { return Error{"bitmap: " + why}; }

// Parses the info header at the start of dib. False with the reason in
// error when it is not one we can read.
bool ParseInfo(std::span<const uint8_t> dib, bool iconMask, DibInfo& info, std::string& error) {
  const ByteReader r(dib);
  if (!r.Has(0, 12)) return error = "too short for an info header", false;
  info.headerSize = r.U32(0).value_or(0);
  const uint32_t hs = info.headerSize;
  if (hs == 12)
    info.family = HeaderFamily::Core;
  else if ((hs >= 16 && hs < 40) || hs == 64)
    info.family = HeaderFamily::Os2;
  else if (hs >= 40 && hs <= kMaxHeaderSize)
    info.family = HeaderFamily::Windows;
  else
    return error = "unknown info header size " + std::to_string(hs), false;
  if (!r.Has(0, hs)) return error = "truncated info header", false;
  // A field the header is too short to hold reads as zero.
  const auto field = [&](size_t at) { return at + 4 <= hs ? r.U32(at).value_or(0) : 0; };

  int64_t height = 0;
  if (info.family == HeaderFamily::Core) {
    info.width = r.U16(4).value_or(0);
    height = r.U16(6).value_or(0);
    info.bits = r.U16(10).value_or(0);
    info.entrySize = 3;
  } else {
    info.width = r.I32(4).value_or(0);
    height = r.I32(8).value_or(0);
    info.bits = r.U16(14).value_or(0);
    info.compression = field(16);
    info.colorsUsed = field(32);
  }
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

  const uint32_t c = info.compression;
  if (info.family == HeaderFamily::Os2 && (c == 3 || c == 4))
    return error = c == 3 ? "Huffman-coded rows are not supported"
                          : "24-bit run-length rows are not supported",
           false;
  if (info.family != HeaderFamily::Os2 && (c == kBiJpeg || c == kBiPng))
    return error = c == kBiJpeg ? "embedded JPEG data is not supported"
                                : "embedded PNG data is not supported",
           false;
  switch (info.bits) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return error = "unsupported depth of " + std::to_string(info.bits) + " bits", false;
  }
  const bool bitfields =
      info.family == HeaderFamily::Windows && (c == kBiBitfields || c == kBiAlphaBitfields);
  const bool ok = c == kBiRgb || (c == kBiRle8 && info.bits == 8) ||
                  (c == kBiRle4 && info.bits == 4) ||
                  (bitfields && (info.bits == 16 || info.bits == 32));
  if (!ok)
    return error = "unsupported compression " + std::to_string(c) + " at " +
                   std::to_string(info.bits) + " bits",
           false;
  if (info.Rle() && (info.topDown || iconMask))
    return error = "compressed rows cannot be top-down or in an icon", false;

  info.afterHeader = hs;
  if (info.bits == 16) info.masks = {0x7C00, 0x03E0, 0x001F, 0};
  if (info.bits == 32) info.masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
  if (bitfields) {
    // Windows headers of 52 bytes and more hold the colour masks (56 and
    // more the alpha mask too); shorter ones are followed by them.
    if (hs >= 52) {
      for (size_t i = 0; i < 3; ++i) info.masks[i] = r.U32(40 + 4 * i).value_or(0);
      info.masks[3] = hs >= 56 ? r.U32(52).value_or(0) : 0;
    } else {
      const size_t n = c == kBiAlphaBitfields ? 4 : 3;
      if (!r.Has(hs, 4 * n)) return error = "truncated colour masks", false;
      for (size_t i = 0; i < n; ++i) info.masks[i] = r.U32(hs + 4 * i).value_or(0);
      info.afterHeader += 4 * n;
    }
    for (size_t i = 0; i < 3; ++i)
      if (!Contiguous(info.masks[i])) return error = "a colour mask is not one run of bits", false;
    // The alpha mask is read only for icons.
    if (iconMask && !Contiguous(info.masks[3]))
      return error = "the alpha mask is not one run of bits", false;
  }
  return true;
}

// The colour table as the pixels index it: 2^bits entries, of which those
// the file holds before `available` bytes run out are read; the rest, and
// every index past the table's stated length, are black.
std::vector<Bgr> ReadPalette(std::span<const uint8_t> dib, const DibInfo& info, size_t available) {
  std::vector<Bgr> palette;
  if (info.bits > 8) return palette;
  const size_t full = size_t{1} << info.bits;
  palette.assign(full, Bgr{});
  const size_t wanted = std::min<uint64_t>({info.TableEntries(), full, available / info.entrySize});
  for (size_t i = 0; i < wanted; ++i) {
    const size_t at = info.afterHeader + i * info.entrySize;
    palette[i] = Bgr{dib[at], dib[at + 1], dib[at + 2]};
  }
  return palette;
}

uint64_t RowStride(int32_t width, int bits) {
  return ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
}

// Uncompressed rows, whose extent the caller has checked. alpha, when
// given, receives byte 4 of 32-bit pixels (or the alpha mask's channel).
void DecodeRows(std::span<const uint8_t> rows, const DibInfo& info, const std::vector<Bgr>& palette,
                Bitmap& out, std::vector<uint8_t>* alpha) {
  const uint64_t stride = RowStride(info.width, info.bits);
  std::optional<Channel> r, g, b, a;
  if (info.bits == 16 || info.bits == 32) {
    r.emplace(info.masks[0]), g.emplace(info.masks[1]), b.emplace(info.masks[2]);
    a.emplace(info.bits == 32 && info.compression == kBiRgb ? 0xFF000000u : info.masks[3]);
  }
  const int32_t w = info.width;
  for (int32_t row = 0; row < info.height; ++row) {
    const uint8_t* s = rows.data() + stride * static_cast<uint64_t>(row);
    const int32_t y = info.topDown ? row : info.height - 1 - row;
    uint8_t* d = out.Row(y);
    uint8_t* al = alpha ? alpha->data() + static_cast<size_t>(y) * w : nullptr;
    switch (info.bits) {
      case 1:
      case 2:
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
          d[0] = b->Get(p), d[1] = g->Get(p), d[2] = r->Get(p);
          if (al) al[x] = a->Get(p);
        }
        break;
      default:  // 32
        for (int32_t x = 0; x < w; ++x, d += 3) {
          const uint32_t p = LoadLe32(s + 4 * x);
          d[0] = b->Get(p), d[1] = g->Get(p), d[2] = r->Get(p);
          if (al) al[x] = a->Get(p);
        }
        break;
    }
  }
}

// Run-length encoded rows (RLE8 and RLE4), always bottom-up. Pixels the
// stream never writes (skipped by a move, left by an early end of line or
// of the picture) stay black; pixels of a run past the right edge are
// dropped; a move or an end of line past the top row ends the picture
// there. Only a stream that runs out of bytes before any of these ends is
// refused.
bool DecodeRle(std::span<const uint8_t> data, const DibInfo& info, const std::vector<Bgr>& palette,
               Bitmap& out, std::string& error) {
  const bool four = info.compression == kBiRle4;
  int64_t x = 0, row = 0;  // row counts from the bottom
  size_t at = 0;
  auto put = [&](int index) {
    if (x < info.width) {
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
      for (int i = 0; i < value && x < info.width; ++i) {
        const uint8_t byte = data[at + (four ? i / 2 : i)];
        put(four ? (i % 2 ? byte & 0x0F : byte >> 4) : byte);
      }
      at += padded;
    }
  }
  return true;
}

// The DIB at dib's start with its pixel rows at pixelsAt (relative to dib).
// Without a given offset (an icon's DIB) the rows follow the colour table.
Result<DecodedPicture> DecodeDibAt(std::span<const uint8_t> dib, std::optional<size_t> pixelsAt,
                                   bool iconMask) {
  DibInfo info;
  std::string error;
  if (!ParseInfo(dib, iconMask, info, error)) return Fail(error);
  size_t at = 0;
  if (pixelsAt) {
    at = *pixelsAt;
    if (at > dib.size() || at < info.afterHeader) return Fail("invalid pixel data offset");
  } else {
    const uint64_t tableBytes = info.TableEntries() * info.entrySize;
    if (tableBytes > dib.size() - info.afterHeader) return Fail("colour table past the end");
    at = info.afterHeader + static_cast<size_t>(tableBytes);
  }
  const std::span<const uint8_t> rows = dib.subspan(at);
  const uint64_t colourBytes = RowStride(info.width, info.bits) * info.height;
  if (!info.Rle() && colourBytes > rows.size()) return Fail("truncated pixel data");

  const std::vector<Bgr> palette = ReadPalette(dib, info, at - info.afterHeader);
  DecodedPicture pic;
  pic.Graphic.Pixels = Bitmap(info.width, info.height);
  if (pic.Graphic.Pixels.Empty()) return Fail("too large");
  pic.FullSize = {info.width, info.height};

  std::vector<uint8_t> alpha;
  // Only icons are drawn with transparency; a bitmap file's fourth byte is
  // not alpha to the platform's bitmap either.
  const bool wantAlpha = iconMask && info.bits == 32;
  if (wantAlpha) alpha.assign(static_cast<size_t>(info.width) * info.height, 0);
  if (info.Rle()) {
    if (!DecodeRle(rows, info, palette, pic.Graphic.Pixels, error)) return Fail(error);
  } else {
    DecodeRows(rows, info, palette, pic.Graphic.Pixels, wantAlpha ? &alpha : nullptr);
  }

  if (iconMask) {
    const bool hasAlpha =
        wantAlpha && std::any_of(alpha.begin(), alpha.end(), [](uint8_t v) { return v != 0; });
    if (hasAlpha) {
      pic.Graphic.Mask = std::move(alpha);
    } else {
      // The AND mask: 1-bit rows after the colour rows, a set bit marks a
      // transparent pixel.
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
  // The file header: "BM", the file size (not trusted: the bytes we hold
  // are the file), two reserved words, where the pixel rows start.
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
