// Picture decoders on Windows: the Windows Imaging Component reads JPEG,
// GIF, bitmap and icon files; GDI plays metafiles.
//
// Every decoder reads the whole file into memory first (with the same
// ceiling as everywhere else) and hands WIC a stream over those bytes, so
// the Exif block and the icon directory are read by the same portable code
// as on Linux and the pixels come out the same. Pixels are copied out of WIC
// in bands of rows, so no second full-size buffer is made; sizes are checked
// against the bitmap limit before anything is allocated.
//
// Metafiles have no pixels of their own: a metafile is played twice into a
// bitmap of its size, once on black and once on white. Where both agree the
// metafile painted; where they differ it left the background, which becomes
// transparency, so the loader's flattening shows the control's colour there
// as it does for icons and GIF files.
#include "platform/picture_decoders.h"

#include <initguid.h>
#include <wincodec.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "codecs/exif_orientation.h"
#include "codecs/icon_directory.h"

namespace orbel::platform {
namespace {

// Owns one COM interface pointer.
template <typename T>
class Com {
 public:
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() {
    if (p_) p_->Release();
  }
  T** Out() {
    if (p_) p_->Release();
    p_ = nullptr;
    return &p_;
  }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// COM for the calling thread, for as long as a decode runs. A thread that
// already runs COM in the other threading model keeps it; WIC works in both.
class ComScope {
 public:
  ComScope() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT hr_;
};

std::string HexResult(HRESULT hr) {
  char text[16];
  wsprintfA(text, "0x%08lX", static_cast<unsigned long>(hr));
  return text;
}

// A WIC decoder of one container format over the file's bytes. The bytes
// must outlive the decoder.
struct WicFile {
  ComScope com;
  Com<IWICImagingFactory> factory;
  Com<IWICStream> stream;
  Com<IWICBitmapDecoder> decoder;
  std::string error;

  WicFile(std::span<const uint8_t> bytes, const GUID& container, const char* kind) {
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out()));
    if (SUCCEEDED(hr)) hr = factory->CreateStream(stream.Out());
    if (SUCCEEDED(hr))
      hr = stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                        static_cast<DWORD>(bytes.size()));
    if (FAILED(hr)) {
      error = std::string(kind) + ": imaging component unavailable (" + HexResult(hr) + ")";
      return;
    }
    // The decoder of the type the extension names, so a file of another
    // type under that name is refused as the platform's picture class
    // would refuse it.
    hr = factory->CreateDecoder(container, nullptr, decoder.Out());
    if (SUCCEEDED(hr)) hr = decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand);
    if (FAILED(hr)) {
      decoder.Out();
      error = std::string(kind) + ": not a readable file (" + HexResult(hr) + ")";
    }
  }
  bool Ok() const { return static_cast<bool>(decoder); }

  bool Frame(UINT index, Com<IWICBitmapFrameDecode>& frame, const char* kind) {
    UINT count = 0;
    HRESULT hr = decoder->GetFrameCount(&count);
    if (SUCCEEDED(hr) && index >= count) hr = WINCODEC_ERR_FRAMEMISSING;
    if (SUCCEEDED(hr)) hr = decoder->GetFrame(index, frame.Out());
    if (FAILED(hr)) error = std::string(kind) + ": no picture in the file (" + HexResult(hr) + ")";
    return SUCCEEDED(hr);
  }
};

// Checked size of a WIC source.
bool SourceSize(IWICBitmapSource* src, Size& size, std::string& error, const char* kind) {
  UINT w = 0, h = 0;
  if (FAILED(src->GetSize(&w, &h)) || w == 0 || h == 0) {
    error = std::string(kind) + ": bad picture size";
    return false;
  }
  if (w > INT32_MAX || h > INT32_MAX ||
      !Bitmap::SizeAllowed(static_cast<int32_t>(w), static_cast<int32_t>(h))) {
    error = std::string(kind) + ": picture too large";
    return false;
  }
  size = {static_cast<int32_t>(w), static_cast<int32_t>(h)};
  return true;
}

constexpr int32_t kBandRows = 64;

// Copies src into pixels at (left, top), converted to format: 24-bit BGR
// straight into the rows, or 32-bit BGRA through a band buffer, with the
// alpha going to mask when one is given (its row length is pixels' width).
HRESULT CopyConverted(IWICBitmapSource* src, const GUID& format, Size size, Bitmap& pixels,
                      int32_t left, int32_t top, std::vector<uint8_t>* mask) {
  Com<IWICBitmapSource> converted;
  HRESULT hr = WICConvertBitmapSource(format, src, converted.Out());
  if (FAILED(hr)) return hr;
  const bool direct = IsEqualGUID(format, GUID_WICPixelFormat24bppBGR);
  const int32_t w = size.Width;
  const size_t bandStride = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> band;
  if (!direct) band.resize(bandStride * kBandRows);
  for (int32_t y = 0; y < size.Height && SUCCEEDED(hr); y += kBandRows) {
    const int32_t n = std::min(kBandRows, size.Height - y);
    const WICRect rect{0, y, w, n};
    if (direct) {
      // Our rows are laid out as a 24-bit DIB's: straight in. The buffer
      // ends with the band's last pixel, which may be the bitmap's last.
      const UINT stride = static_cast<UINT>(pixels.Stride());
      const UINT bytes = stride * static_cast<UINT>(n - 1) + static_cast<UINT>(w) * 3;
      hr = converted->CopyPixels(&rect, stride, bytes,
                                 pixels.Row(top + y) + static_cast<size_t>(left) * 3);
      continue;
    }
    hr = converted->CopyPixels(&rect, static_cast<UINT>(bandStride),
                               static_cast<UINT>(bandStride * n), band.data());
    for (int32_t r = 0; r < n && SUCCEEDED(hr); ++r) {
      const uint8_t* s = band.data() + bandStride * r;
      uint8_t* d = pixels.Row(top + y + r) + static_cast<size_t>(left) * 3;
      uint8_t* m =
          mask ? mask->data() + static_cast<size_t>(top + y + r) * pixels.Width() + left : nullptr;
      for (int32_t x = 0; x < w; ++x, s += 4, d += 3) {
        d[0] = s[0], d[1] = s[1], d[2] = s[2];
        if (m) m[x] = s[3];
      }
    }
  }
  return hr;
}

// Copies src into pixels at (left, top); with mask, its alpha too. Some
// of the platform's converters reach only the 32-bit format (grey JPEG
// files under some versions), so an opaque copy falls back to it.
bool CopySource(IWICBitmapSource* src, Size size, Bitmap& pixels, int32_t left, int32_t top,
                std::vector<uint8_t>* mask, std::string& error, const char* kind) {
  HRESULT hr = E_FAIL;
  if (!mask) hr = CopyConverted(src, GUID_WICPixelFormat24bppBGR, size, pixels, left, top, nullptr);
  if (FAILED(hr))
    hr = CopyConverted(src, GUID_WICPixelFormat32bppBGRA, size, pixels, left, top, mask);
  if (FAILED(hr)) {
    error = std::string(kind) + ": broken picture data (" + HexResult(hr) + ")";
    return false;
  }
  return true;
}

void DropOpaqueMask(TGraphic& g) {
  if (std::all_of(g.Mask.begin(), g.Mask.end(), [](uint8_t v) { return v == 255; })) g.Mask.clear();
}

DecodeResult Fail(const std::string& why) { return DecodeResult::Fail(why); }

// The decoder-side transform of a frame (scaling inside the decoder, for
// JPEG its DCT scaling). The MinGW headers do not declare it; this is its
// documented interface.
struct IWicSourceTransform : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT width, UINT height,
                                               WICPixelFormatGUID* format,
                                               WICBitmapTransformOptions transform, UINT stride,
                                               UINT bufferSize, BYTE* buffer) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetClosestSize(UINT* width, UINT* height) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetClosestPixelFormat(WICPixelFormatGUID* format) = 0;
  virtual HRESULT STDMETHODCALLTYPE DoesSupportTransform(WICBitmapTransformOptions transform,
                                                         BOOL* supported) = 0;
};
constexpr GUID kIidSourceTransform = {
    0x3b16811b, 0x6a43, 0x4ec9, {0xb7, 0x13, 0x3d, 0x5a, 0x0c, 0x13, 0xb9, 0x40}};

// Reduced-scale decoding of a JPEG frame through the decoder's own
// transform (its DCT scaling), when the decoder offers one and a scale of
// 1/8, 1/4 or 1/2 still covers need. Returns false when it did nothing.
bool DecodeJpegScaled(IWICBitmapFrameDecode* frame, Size stored, Size need, Bitmap& out) {
  Com<IWicSourceTransform> transform;
  if (FAILED(frame->QueryInterface(kIidSourceTransform, reinterpret_cast<void**>(transform.Out()))))
    return false;
  BOOL rotate = FALSE;
  if (FAILED(transform->DoesSupportTransform(WICBitmapTransformRotate0, &rotate)) || !rotate)
    return false;
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (FAILED(transform->GetClosestPixelFormat(&format)) ||
      !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
    return false;
  for (const int32_t denom : {8, 4, 2}) {
    const int32_t w = (stored.Width + denom - 1) / denom, h = (stored.Height + denom - 1) / denom;
    if (w < need.Width || h < need.Height) continue;
    UINT cw = static_cast<UINT>(w), ch = static_cast<UINT>(h);
    if (FAILED(transform->GetClosestSize(&cw, &ch))) return false;
    if (cw < static_cast<UINT>(need.Width) || ch < static_cast<UINT>(need.Height) ||
        cw >= static_cast<UINT>(stored.Width) || ch >= static_cast<UINT>(stored.Height))
      continue;
    Bitmap b(static_cast<int32_t>(cw), static_cast<int32_t>(ch));
    const UINT stride = static_cast<UINT>(b.Stride());
    if (FAILED(transform->CopyPixels(nullptr, cw, ch, &format, WICBitmapTransformRotate0, stride,
                                     static_cast<UINT>(b.ByteSize()), b.Data())))
      return false;
    out = std::move(b);
    return true;
  }
  return false;
}

// --- metafiles -------------------------------------------------------------

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int kScreenDpi = 96;
constexpr int kHundredthMmPerInch = 2540;

uint16_t Le16(std::span<const uint8_t> d, size_t at) {
  return static_cast<uint16_t>(d[at] | (d[at + 1] << 8));
}
uint32_t Le32(std::span<const uint8_t> d, size_t at) {
  return uint32_t{d[at]} | uint32_t{d[at + 1]} << 8 | uint32_t{d[at + 2]} << 16 |
         uint32_t{d[at + 3]} << 24;
}

// A 24-bit top-down DIB section with a memory device context.
class DibCanvas {
 public:
  DibCanvas(int32_t w, int32_t h) : w_(w), h_(h) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    if (dc_) bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (bitmap_) old_ = SelectObject(dc_, bitmap_);
  }
  ~DibCanvas() {
    if (old_) SelectObject(dc_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
  }
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;

  bool Ok() const { return bits_ != nullptr && old_ != nullptr; }
  HDC Dc() const { return dc_; }
  size_t Stride() const { return Bitmap::StrideFor(w_); }
  const uint8_t* Row(int32_t y) const {
    return static_cast<const uint8_t*>(bits_) + Stride() * static_cast<size_t>(y);
  }
  uint8_t* Row(int32_t y) {
    return static_cast<uint8_t*>(bits_) + Stride() * static_cast<size_t>(y);
  }
  void Fill(uint8_t v) {
    GdiFlush();
    std::memset(bits_, v, Stride() * static_cast<size_t>(h_));
  }

 private:
  int32_t w_, h_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

// Plays a metafile twice (see the top of the file) and makes the graphic.
// play draws it into the whole of a w x h device context.
template <typename Play>
DecodeResult RenderMetafile(int32_t w, int32_t h, Play play) {
  if (w <= 0 || h <= 0) return Fail("metafile: empty picture");
  if (!Bitmap::SizeAllowed(w, h)) return Fail("metafile: picture too large");
  DibCanvas black(w, h), white(w, h);
  if (!black.Ok() || !white.Ok()) return Fail("metafile: out of memory");
  black.Fill(0);
  white.Fill(255);
  if (!play(black.Dc()) || !play(white.Dc())) return Fail("metafile: cannot play it");
  GdiFlush();
  DecodedPicture pic;
  pic.Graphic.Pixels = Bitmap(w, h);
  pic.Graphic.Mask.assign(static_cast<size_t>(w) * h, 255);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* b = black.Row(y);
    const uint8_t* wh = white.Row(y);
    uint8_t* d = pic.Graphic.Pixels.Row(y);
    uint8_t* m = pic.Graphic.Mask.data() + static_cast<size_t>(y) * w;
    for (int32_t x = 0; x < w; ++x, b += 3, wh += 3, d += 3) {
      if (b[0] == wh[0] && b[1] == wh[1] && b[2] == wh[2]) {
        d[0] = b[0], d[1] = b[1], d[2] = b[2];
        continue;
      }
      // Over black a pixel of colour c and opacity a shows c * a; over
      // white, c * a + 255 - a: the difference is what shows through.
      const int through = ((wh[0] - b[0]) + (wh[1] - b[1]) + (wh[2] - b[2])) / 3;
      const int a = std::clamp(255 - through, 0, 255);
      m[x] = static_cast<uint8_t>(a);
      for (int c = 0; c < 3; ++c)
        d[c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255, (b[c] * 255 + a / 2) / a));
    }
  }
  DropOpaqueMask(pic.Graphic);
  pic.FullSize = {w, h};
  return {std::move(pic), {}};
}

DecodeResult DecodeEmf(std::span<const uint8_t> bytes) {
  if (bytes.size() < 88 || Le32(bytes, 0) != EMR_HEADER || Le32(bytes, 40) != ENHMETA_SIGNATURE)
    return Fail("metafile: not an enhanced metafile");
  HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  if (!emf) return Fail("metafile: broken enhanced metafile");
  ENHMETAHEADER header{};
  DecodeResult r;
  if (GetEnhMetaFileHeader(emf, sizeof header, &header) == 0) {
    r = Fail("metafile: broken header");
  } else {
    // The frame is in hundredths of a millimetre, its edges included.
    const int64_t fw = int64_t{header.rclFrame.right} - header.rclFrame.left;
    const int64_t fh = int64_t{header.rclFrame.bottom} - header.rclFrame.top;
    if (fw <= 0 || fh <= 0 || fw > INT32_MAX / kScreenDpi || fh > INT32_MAX / kScreenDpi) {
      r = Fail("metafile: bad picture size");
    } else {
      const int32_t w = MulDiv(static_cast<int>(fw), kScreenDpi, kHundredthMmPerInch);
      const int32_t h = MulDiv(static_cast<int>(fh), kScreenDpi, kHundredthMmPerInch);
      r = RenderMetafile(
          w, h,
          [&](HDC dc) {
            const RECT all{0, 0, w, h};
            return PlayEnhMetaFile(dc, emf, &all) != FALSE;
          });
    }
  }
  DeleteEnhMetaFile(emf);
  return r;
}

// Window origin and extent a plain (non-placeable) metafile sets for
// itself; false when it sets no extent, so its size is unknown.
bool PlainMetafileWindow(std::span<const uint8_t> bytes, POINT& org, SIZE& ext) {
  // The header: type, header size in words, version, size, objects, largest
  // record, parameters: 18 bytes; records follow (size in words, function).
  if (bytes.size() < 18 || Le16(bytes, 2) != 9) return false;
  bool haveExt = false;
  org = {0, 0};
  size_t at = 18;
  while (at + 6 <= bytes.size()) {
    const uint32_t words = Le32(bytes, at);
    const uint16_t function = Le16(bytes, at + 4);
    if (words < 3 || words > (bytes.size() - at) / 2) break;
    if (function == 0) break;  // the end record
    if ((function == META_SETWINDOWEXT || function == META_SETWINDOWORG) && words >= 5) {
      // Parameters are stored in reverse: y, then x.
      const auto y = static_cast<int16_t>(Le16(bytes, at + 6));
      const auto x = static_cast<int16_t>(Le16(bytes, at + 8));
      if (function == META_SETWINDOWEXT) {
        ext = {x, y};
        haveExt = true;
      } else {
        org = {x, y};
      }
    }
    at += size_t{words} * 2;
  }
  return haveExt && ext.cx != 0 && ext.cy != 0;
}

DecodeResult DecodeWmf(std::span<const uint8_t> bytes) {
  POINT org{0, 0};
  SIZE ext{0, 0};
  int32_t w = 0, h = 0;
  size_t skip = 0;
  if (bytes.size() >= 22 && Le32(bytes, 0) == kPlaceableKey) {
    // The placeable header: the picture's bounds in metafile units and how
    // many of those make an inch.
    const auto left = static_cast<int16_t>(Le16(bytes, 6));
    const auto top = static_cast<int16_t>(Le16(bytes, 8));
    const auto right = static_cast<int16_t>(Le16(bytes, 10));
    const auto bottom = static_cast<int16_t>(Le16(bytes, 12));
    const int inch = Le16(bytes, 14);
    if (inch == 0 || right <= left || bottom <= top)
      return Fail("metafile: bad placeable header");
    org = {left, top};
    ext = {right - left, bottom - top};
    // Through hundredths of a millimetre, as the picture holder keeps it.
    w = MulDiv(MulDiv(ext.cx, kHundredthMmPerInch, inch), kScreenDpi, kHundredthMmPerInch);
    h = MulDiv(MulDiv(ext.cy, kHundredthMmPerInch, inch), kScreenDpi, kHundredthMmPerInch);
    skip = 22;
  } else {
    if (!PlainMetafileWindow(bytes, org, ext)) return Fail("metafile: size unknown");
    // Without a placeable header, one unit of the metafile is one pixel.
    w = std::abs(static_cast<int32_t>(ext.cx));
    h = std::abs(static_cast<int32_t>(ext.cy));
  }
  HMETAFILE wmf = SetMetaFileBitsEx(static_cast<UINT>(bytes.size() - skip), bytes.data() + skip);
  if (!wmf) return Fail("metafile: broken metafile");
  DecodeResult r = RenderMetafile(
      w, h,
      [&](HDC dc) {
        // The picture's bounds onto the whole bitmap; records of the
        // metafile that set the window themselves take over from here.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrgEx(dc, org.x, org.y, nullptr);
        SetWindowExtEx(dc, ext.cx, ext.cy, nullptr);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetViewportExtEx(dc, w, h, nullptr);
        return PlayMetaFile(dc, wmf) != FALSE;
      });
  DeleteMetaFile(wmf);
  return r;
}

// --- the WIC types -----------------------------------------------------------

DecodeResult DecodeStill(std::span<const uint8_t> bytes, const GUID& container, const char* kind,
                         UINT frameIndex, bool alpha) {
  WicFile file(bytes, container, kind);
  if (!file.Ok()) return Fail(file.error);
  Com<IWICBitmapFrameDecode> frame;
  if (!file.Frame(frameIndex, frame, kind)) return Fail(file.error);
  Size size;
  std::string error;
  if (!SourceSize(frame.Get(), size, error, kind)) return Fail(error);
  DecodedPicture pic;
  pic.Graphic.Pixels = Bitmap(size.Width, size.Height);
  if (alpha) pic.Graphic.Mask.assign(static_cast<size_t>(size.Width) * size.Height, 0);
  if (!CopySource(frame.Get(), size, pic.Graphic.Pixels, 0, 0, alpha ? &pic.Graphic.Mask : nullptr,
                  error, kind))
    return Fail(error);
  if (alpha) DropOpaqueMask(pic.Graphic);
  pic.FullSize = size;
  return {std::move(pic), {}};
}

// A small unsigned number from a metadata query, or fallback.
UINT QueryNumber(IWICMetadataQueryReader* reader, const wchar_t* name, UINT fallback) {
  if (!reader) return fallback;
  PROPVARIANT v;
  PropVariantInit(&v);
  UINT result = fallback;
  if (SUCCEEDED(reader->GetMetadataByName(name, &v))) {
    if (v.vt == VT_UI2)
      result = v.uiVal;
    else if (v.vt == VT_UI1)
      result = v.bVal;
    else if (v.vt == VT_UI4)
      result = v.ulVal;
  }
  PropVariantClear(&v);
  return result;
}

DecodeResult DecodeGifFile(std::span<const uint8_t> bytes) {
  WicFile file(bytes, GUID_ContainerFormatGif, "GIF");
  if (!file.Ok()) return Fail(file.error);
  Com<IWICBitmapFrameDecode> frame;
  if (!file.Frame(0, frame, "GIF")) return Fail(file.error);
  Size size;
  std::string error;
  if (!SourceSize(frame.Get(), size, error, "GIF")) return Fail(error);
  // The still picture is the logical screen with the first frame at its
  // place on it; the rest of the screen is transparent.
  Com<IWICMetadataQueryReader> screen, image;
  file.decoder->GetMetadataQueryReader(screen.Out());
  frame->GetMetadataQueryReader(image.Out());
  const int64_t left = QueryNumber(image.Get(), L"/imgdesc/Left", 0);
  const int64_t top = QueryNumber(image.Get(), L"/imgdesc/Top", 0);
  const int64_t sw =
      std::max<int64_t>(QueryNumber(screen.Get(), L"/logscrdesc/Width", 0), left + size.Width);
  const int64_t sh =
      std::max<int64_t>(QueryNumber(screen.Get(), L"/logscrdesc/Height", 0), top + size.Height);
  if (sw > INT32_MAX || sh > INT32_MAX ||
      !Bitmap::SizeAllowed(static_cast<int32_t>(sw), static_cast<int32_t>(sh)))
    return Fail("GIF: picture too large");
  DecodedPicture pic;
  pic.Graphic.Pixels = Bitmap(static_cast<int32_t>(sw), static_cast<int32_t>(sh));
  pic.Graphic.Mask.assign(static_cast<size_t>(sw) * static_cast<size_t>(sh), 0);
  if (!CopySource(frame.Get(), size, pic.Graphic.Pixels, static_cast<int32_t>(left),
                  static_cast<int32_t>(top), &pic.Graphic.Mask, error, "GIF"))
    return Fail(error);
  DropOpaqueMask(pic.Graphic);
  pic.FullSize = pic.Graphic.Pixels.GetSize();
  return {std::move(pic), {}};
}

DecodeResult DecodeJpegFile(std::span<const uint8_t> bytes, const MinimumSizeFn& minimumSize) {
  const int orientation = JpegExifOrientation(bytes.data(), bytes.size());
  WicFile file(bytes, GUID_ContainerFormatJpeg, "JPEG");
  if (!file.Ok()) return Fail(file.error);
  Com<IWICBitmapFrameDecode> frame;
  if (!file.Frame(0, frame, "JPEG")) return Fail(file.error);
  Size stored;
  std::string error;
  if (!SourceSize(frame.Get(), stored, error, "JPEG")) return Fail(error);
  DecodedPicture pic;
  pic.FullSize = OrientedSize(stored, orientation);
  Bitmap pixels;
  bool scaled = false;
  if (minimumSize) {
    const Size need = OrientedSize(minimumSize(pic.FullSize), orientation);
    if (need.Width < stored.Width && need.Height < stored.Height)
      scaled = DecodeJpegScaled(frame.Get(), stored, need, pixels);
  }
  if (!scaled) {
    pixels = Bitmap(stored.Width, stored.Height);
    if (!CopySource(frame.Get(), stored, pixels, 0, 0, nullptr, error, "JPEG"))
      return Fail(error);
  }
  pic.Graphic.Pixels = ApplyOrientation(std::move(pixels), orientation);
  return {std::move(pic), {}};
}

}  // namespace

Result<DecodedPicture> DecodePicture(PictureKind kind, std::span<const uint8_t> bytes,
                                     const MinimumSizeFn& minimumSize) {
  DecodeResult r;
  try {
    switch (kind) {
      case PictureKind::Jpeg: r = DecodeJpegFile(bytes, minimumSize); break;
      case PictureKind::Gif: r = DecodeGifFile(bytes); break;
      case PictureKind::Bmp:
        r = DecodeStill(bytes, GUID_ContainerFormatBmp, "bitmap", 0, false);
        break;
      case PictureKind::Icon: {
        // The same image as on every system: the largest, deepest entry.
        const auto entry = ChooseIconEntry(bytes);
        if (!entry) return Error{"icon: not an icon file, or no readable image"};
        r = DecodeStill(bytes, GUID_ContainerFormatIco, "icon", static_cast<UINT>(entry->Index),
                        true);
        break;
      }
      case PictureKind::Wmf: r = DecodeWmf(bytes); break;
      case PictureKind::Emf: r = DecodeEmf(bytes); break;
    }
  } catch (const std::bad_alloc&) {
    return Error{"out of memory"};
  }
  if (!r.Ok()) return Error{r.Error};
  return std::move(*r.Picture);
}

}  // namespace orbel::platform
