#include "codecs/metafile_header.h"

#include <cstdlib>
#include <optional>

#include "base/muldiv.h"
#include "codecs/byte_reader.h"
#include "raster/bitmap.h"

namespace orbel {
namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeaderSize = 22;
constexpr size_t kWmfHeaderSize = 18;
constexpr uint16_t kWmfHeaderWords = 9;
constexpr uint16_t kMetaEof = 0x0000;
constexpr uint16_t kMetaSetWindowOrg = 0x020B;
constexpr uint16_t kMetaSetWindowExt = 0x020C;
constexpr size_t kEmfHeaderSize = 88;
constexpr uint32_t kEmrHeader = 1;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr int32_t kScreenDpi = 96;
constexpr int32_t kHundredthMmPerInch = 2540;

Error Fail(const char* why) { return Error{std::string("metafile: ") + why}; }

// A size to play a metafile into: positive and within the bitmap limit.
Result<Size> CheckedPixels(int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return Fail("empty picture");
  if (!Bitmap::SizeAllowed(w, h)) return Fail("picture too large");
  return Size{w, h};
}

// The window origin and extent a plain (non-placeable) metafile sets for
// itself; nullopt when it sets no extent, or a zero one, so its size is
// unknown.
std::optional<std::pair<Point, Size>> PlainMetafileWindow(const ByteReader& r) {
  // The header: type, header size in words, version, size, objects, largest
  // record, parameters: 18 bytes. Records follow: size in words (counting
  // the record's own six bytes), function, parameters.
  if (!r.Has(0, kWmfHeaderSize) || r.U16(2) != kWmfHeaderWords) return std::nullopt;
  Point org;
  std::optional<Size> ext;
  size_t at = kWmfHeaderSize;
  while (r.Has(at, 6)) {
    const uint32_t words = r.U32(at).value_or(0);
    const uint16_t function = r.U16(at + 4).value_or(kMetaEof);
    if (words < 3 || words > (r.Size() - at) / 2) break;
    if (function == kMetaEof) break;
    if ((function == kMetaSetWindowExt || function == kMetaSetWindowOrg) && words >= 5) {
      // Parameters are stored in reverse: y, then x.
      const int16_t y = r.I16(at + 6).value_or(0);
      const int16_t x = r.I16(at + 8).value_or(0);
      if (function == kMetaSetWindowExt)
        ext = Size{x, y};
      else
        org = Point{x, y};
    }
    at += size_t{words} * 2;
  }
  if (!ext || ext->Width == 0 || ext->Height == 0) return std::nullopt;
  return std::pair{org, *ext};
}

}  // namespace

Result<WmfPlacement> ReadWmfHeader(std::span<const uint8_t> file) {
  const ByteReader r(file);
  WmfPlacement p;
  int32_t w = 0, h = 0;
  if (r.Has(0, kPlaceableHeaderSize) && r.U32(0) == kPlaceableKey) {
    // The placeable header: key, handle, the picture's bounds in metafile
    // units (left, top, right, bottom) and how many of those make an inch.
    const int16_t left = r.I16(6).value_or(0), top = r.I16(8).value_or(0);
    const int16_t right = r.I16(10).value_or(0), bottom = r.I16(12).value_or(0);
    const int32_t inch = r.U16(14).value_or(0);
    if (inch == 0 || right <= left || bottom <= top) return Fail("bad placeable header");
    p.WindowOrg = {left, top};
    p.WindowExt = {right - left, bottom - top};
    // Through hundredths of a millimetre, as the picture holder keeps it.
    w = MulDiv(MulDiv(p.WindowExt.Width, kHundredthMmPerInch, inch), kScreenDpi,
               kHundredthMmPerInch);
    h = MulDiv(MulDiv(p.WindowExt.Height, kHundredthMmPerInch, inch), kScreenDpi,
               kHundredthMmPerInch);
    p.RecordsAt = kPlaceableHeaderSize;
  } else {
    const auto window = PlainMetafileWindow(r);
    if (!window) return Fail("size unknown");
    p.WindowOrg = window->first;
    p.WindowExt = window->second;
    // Without a placeable header, one unit of the metafile is one pixel.
    w = std::abs(p.WindowExt.Width);
    h = std::abs(p.WindowExt.Height);
  }
  const Result<Size> pixels = CheckedPixels(w, h);
  if (!pixels) return pixels.Failure();
  p.Pixels = *pixels;
  return p;
}

Result<Size> ReadEmfHeader(std::span<const uint8_t> file) {
  // The header record: type, size, bounds (4 x 32 bits), frame (left, top,
  // right, bottom), signature, ...: 88 bytes at least.
  const ByteReader r(file);
  if (!r.Has(0, kEmfHeaderSize) || r.U32(0) != kEmrHeader || r.U32(40) != kEmfSignature)
    return Fail("not an enhanced metafile");
  const int64_t fw = int64_t{r.I32(32).value_or(0)} - r.I32(24).value_or(0);
  const int64_t fh = int64_t{r.I32(36).value_or(0)} - r.I32(28).value_or(0);
  if (fw <= 0 || fh <= 0 || fw > INT32_MAX / kScreenDpi || fh > INT32_MAX / kScreenDpi)
    return Fail("bad picture size");
  return CheckedPixels(MulDiv(static_cast<int32_t>(fw), kScreenDpi, kHundredthMmPerInch),
                       MulDiv(static_cast<int32_t>(fh), kScreenDpi, kHundredthMmPerInch));
}

}  // namespace orbel
