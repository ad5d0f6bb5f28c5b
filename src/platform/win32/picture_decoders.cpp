// Picture decoders on Windows: the Windows Imaging Component reads JPEG and
// GIF files and the PNG images inside icons, and for today's formats PNG,
// TIFF and (where the system has its codec) WebP files; GDI plays
// metafiles. Bitmap files and the bitmap images of icons are read by our
// own reader (codecs/bmp_decoder.h), as the platform's bitmap class parses
// them itself rather than through a system codec, so they come out exactly
// as on Linux.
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

#include "codecs/bmp_decoder.h"
#include "codecs/decoding_policy.h"
#include "codecs/exif_orientation.h"
#include "codecs/icon_directory.h"
#include "codecs/metafile_header.h"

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

// Checked size of a WIC source: within the bitmap limit, or, for a JPEG
// frame (which may be decoded at a reduced scale), within the largest size
// the format can declare.
Result<Size> SourceSize(IWICBitmapSource* src, const char* kind, bool reducible) {
  UINT w = 0, h = 0;
  if (FAILED(src->GetSize(&w, &h)) || w == 0 || h == 0)
    return Error{std::string(kind) + ": bad picture size"};
  if (reducible && (w > 65535 || h > 65535)) return Error{std::string(kind) + ": bad picture size"};
  if (w > INT32_MAX || h > INT32_MAX ||
      (!reducible && !Bitmap::SizeAllowed(static_cast<int32_t>(w), static_cast<int32_t>(h))))
    return Error{std::string(kind) + ": picture too large"};
  return Size{static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

// A WIC decoder of one container format over the file's bytes. The bytes
// must outlive the decoder.
struct WicFile {
  ComScope com;
  Com<IWICImagingFactory> factory;
  Com<IWICStream> stream;
  Com<IWICBitmapDecoder> decoder;
  const char* kind;
  std::string error;

  WicFile(std::span<const uint8_t> bytes, const GUID& container, const char* kindName)
      : kind(kindName) {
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

  // Frame index of the file into frame, and its checked size; fails when
  // the file could not be opened, has no such frame or a bad size. A
  // reducible frame (JPEG) may be larger than the bitmap limit: its decoded
  // size is checked once its scale is known.
  Result<Size> OpenFrame(UINT index, Com<IWICBitmapFrameDecode>& frame, bool reducible = false) {
    if (!decoder) return Error{error};
    UINT count = 0;
    HRESULT hr = decoder->GetFrameCount(&count);
    if (SUCCEEDED(hr) && index >= count) hr = WINCODEC_ERR_FRAMEMISSING;
    if (SUCCEEDED(hr)) hr = decoder->GetFrame(index, frame.Out());
    if (FAILED(hr))
      return Error{std::string(kind) + ": no picture in the file (" + HexResult(hr) + ")"};
    return SourceSize(frame.Get(), kind, reducible);
  }
};

constexpr int32_t kBandRows = 64;

// Copies the source rectangle of src into pixels at (left, top), converted
// to format: 24-bit BGR straight into the rows, or 32-bit BGRA through a
// band buffer, with the alpha going to mask when one is given (its row
// length is pixels' width).
HRESULT CopyConverted(IWICBitmapSource* src, const GUID& format, Rect source, Bitmap& pixels,
                      int32_t left, int32_t top, std::vector<uint8_t>* mask) {
  Com<IWICBitmapSource> converted;
  HRESULT hr = WICConvertBitmapSource(format, src, converted.Out());
  if (FAILED(hr)) return hr;
  const bool direct = IsEqualGUID(format, GUID_WICPixelFormat24bppBGR);
  const int32_t w = source.Width();
  const size_t bandStride = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> band;
  if (!direct) band.resize(bandStride * kBandRows);
  for (int32_t y = 0; y < source.Height() && SUCCEEDED(hr); y += kBandRows) {
    const int32_t n = std::min(kBandRows, source.Height() - y);
    const WICRect rect{source.Left, source.Top + y, w, n};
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
      uint8_t* m =
          mask ? mask->data() + static_cast<size_t>(top + y + r) * pixels.Width() + left : nullptr;
      CopyBgraPixels(band.data() + bandStride * r, w,
                     pixels.Row(top + y + r) + static_cast<size_t>(left) * 3, m);
    }
  }
  return hr;
}

// Copies the source rectangle of src into pixels at (left, top); with mask,
// its alpha too; an empty rectangle copies nothing. Some of the platform's
// converters reach only the 32-bit format (grey JPEG files under some
// versions), so an opaque copy falls back to it.
Result<void> CopySource(IWICBitmapSource* src, Rect source, Bitmap& pixels, Point at,
                        std::vector<uint8_t>* mask, const char* kind) {
  if (source.IsEmpty()) return Success();
  HRESULT hr = E_FAIL;
  if (!mask)
    hr = CopyConverted(src, GUID_WICPixelFormat24bppBGR, source, pixels, at.X, at.Y, nullptr);
  if (FAILED(hr))
    hr = CopyConverted(src, GUID_WICPixelFormat32bppBGRA, source, pixels, at.X, at.Y, mask);
  if (FAILED(hr)) return Error{std::string(kind) + ": broken picture data (" + HexResult(hr) + ")"};
  return Success();
}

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
// transform (its DCT scaling), when the decoder offers one: at the scale
// ChooseJpegScale chose or, should the decoder not reach that size, at the
// next larger one. Returns false when it did nothing (then the frame is
// decoded at full size).
bool DecodeJpegScaled(IWICBitmapFrameDecode* frame, Size stored, const JpegScale& scale,
                      Bitmap& out) {
  if (scale.Denominator < 2) return false;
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
  const Size need = scale.Need;
  for (int32_t denominator = scale.Denominator; denominator >= 2; denominator /= 2) {
    const Size wanted = JpegScaledSize(stored, denominator);
    UINT cw = static_cast<UINT>(wanted.Width), ch = static_cast<UINT>(wanted.Height);
    if (FAILED(transform->GetClosestSize(&cw, &ch))) return false;
    if (cw < static_cast<UINT>(need.Width) || ch < static_cast<UINT>(need.Height) ||
        cw >= static_cast<UINT>(stored.Width) || ch >= static_cast<UINT>(stored.Height) ||
        !Bitmap::SizeAllowed(static_cast<int32_t>(cw), static_cast<int32_t>(ch)))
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

// Reduced-scale decoding of a JPEG frame whose decoder has no transform of
// its own: the frame is read in bands of whole rows and each block of
// denominator x denominator pixels becomes their mean, which is what the
// DCT scaling of a block gives up to rounding. No buffer of the full
// picture is made on our side, so a picture over the bitmap limit is shown
// at the scale ChooseJpegScale chose, as on Linux.
Result<Bitmap> DecodeJpegAveraged(IWICBitmapFrameDecode* frame, Size stored, int denominator) {
  const Size out = JpegScaledSize(stored, denominator);
  if (!Bitmap::SizeAllowed(out.Width, out.Height)) return Error{"JPEG: picture too large"};
  // A decoder without a scaler of its own holds the whole frame in one
  // buffer while it hands out rows; Wine's addresses that buffer with
  // 32-bit offsets, so from 2 GiB on (about 26,000 x 26,000 pixels) it
  // reads outside it and the process dies. Such a frame is too large here.
  const size_t bandStride = (static_cast<size_t>(stored.Width) * 3 + 3) & ~size_t{3};
  if (static_cast<uint64_t>(bandStride) * static_cast<uint64_t>(stored.Height) > INT32_MAX)
    return Error{"JPEG: picture too large"};
  Com<IWICBitmapSource> converted;
  HRESULT hr = WICConvertBitmapSource(GUID_WICPixelFormat24bppBGR, frame, converted.Out());
  if (FAILED(hr)) return Error{"JPEG: broken picture data (" + HexResult(hr) + ")"};
  Bitmap pixels(out.Width, out.Height, Bitmap::Contents::Unset);
  std::vector<uint8_t> band(bandStride * static_cast<size_t>(denominator));
  std::vector<uint32_t> sums(static_cast<size_t>(out.Width) * 3);
  for (int32_t oy = 0; oy < out.Height; ++oy) {
    const int32_t top = oy * denominator;
    const int32_t rows = std::min(denominator, stored.Height - top);
    const WICRect rect{0, top, stored.Width, rows};
    hr = converted->CopyPixels(&rect, static_cast<UINT>(bandStride),
                               static_cast<UINT>(bandStride * static_cast<size_t>(rows)),
                               band.data());
    if (FAILED(hr)) return Error{"JPEG: broken picture data (" + HexResult(hr) + ")"};
    std::fill(sums.begin(), sums.end(), 0u);
    for (int32_t r = 0; r < rows; ++r) {
      const uint8_t* s = band.data() + bandStride * static_cast<size_t>(r);
      for (int32_t x = 0; x < stored.Width; ++x, s += 3) {
        uint32_t* sum = sums.data() + static_cast<size_t>(x / denominator) * 3;
        sum[0] += s[0], sum[1] += s[1], sum[2] += s[2];
      }
    }
    uint8_t* d = pixels.Row(oy);
    for (int32_t ox = 0; ox < out.Width; ++ox, d += 3) {
      const uint32_t cols =
          static_cast<uint32_t>(std::min(denominator, stored.Width - ox * denominator));
      const uint32_t n = cols * static_cast<uint32_t>(rows);
      const uint32_t* sum = sums.data() + static_cast<size_t>(ox) * 3;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return pixels;
}

// --- metafiles -------------------------------------------------------------

// A 24-bit top-down DIB section with a memory device context.
class DibCanvas {
 public:
  explicit DibCanvas(Size size) : size_(size) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = size.Width;
    bi.bmiHeader.biHeight = -size.Height;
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
  // Rows as a Bitmap's: top-down, each padded to four bytes.
  size_t Stride() const { return Bitmap::StrideFor(size_.Width); }
  const uint8_t* Bits() const { return static_cast<const uint8_t*>(bits_); }
  void Fill(uint8_t v) {
    GdiFlush();
    std::memset(bits_, v, Stride() * static_cast<size_t>(size_.Height));
  }

 private:
  Size size_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

// Plays a metafile twice, on black and on white, and makes the graphic of
// the two (GraphicFromRenders). play draws it into the whole of a device
// context of the given size.
template <typename Play>
Result<DecodedPicture> RenderMetafile(Size size, Play play) {
  DibCanvas black(size), white(size);
  if (!black.Ok() || !white.Ok()) return Error{"metafile: out of memory"};
  black.Fill(0);
  white.Fill(255);
  if (!play(black.Dc()) || !play(white.Dc())) return Error{"metafile: cannot play it"};
  GdiFlush();
  DecodedPicture pic;
  pic.Graphic = GraphicFromRenders(size, black.Bits(), white.Bits(), black.Stride());
  pic.FullSize = size;
  return pic;
}

Result<DecodedPicture> DecodeEmf(std::span<const uint8_t> bytes) {
  const Result<Size> size = ReadEmfHeader(bytes);
  if (!size) return size.Failure();
  HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  if (!emf) return Error{"metafile: broken enhanced metafile"};
  Result<DecodedPicture> r = RenderMetafile(*size, [&](HDC dc) {
    const RECT all{0, 0, size->Width, size->Height};
    return PlayEnhMetaFile(dc, emf, &all) != FALSE;
  });
  DeleteEnhMetaFile(emf);
  return r;
}

Result<DecodedPicture> DecodeWmf(std::span<const uint8_t> bytes) {
  const Result<WmfPlacement> p = ReadWmfHeader(bytes);
  if (!p) return p.Failure();
  const std::span<const uint8_t> records = bytes.subspan(p->RecordsAt);
  HMETAFILE wmf = SetMetaFileBitsEx(static_cast<UINT>(records.size()), records.data());
  if (!wmf) return Error{"metafile: broken metafile"};
  Result<DecodedPicture> r = RenderMetafile(p->Pixels, [&](HDC dc) {
    // The picture's bounds onto the whole bitmap; records of the metafile
    // that set the window themselves take over from here.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, p->WindowOrg.X, p->WindowOrg.Y, nullptr);
    SetWindowExtEx(dc, p->WindowExt.Width, p->WindowExt.Height, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetViewportExtEx(dc, p->Pixels.Width, p->Pixels.Height, nullptr);
    return PlayMetaFile(dc, wmf) != FALSE;
  });
  DeleteMetaFile(wmf);
  return r;
}

// --- the WIC types -----------------------------------------------------------

// PNG data (the large images of icons); its alpha becomes the mask, as
// libpng's does on Linux.
Result<DecodedPicture> DecodePngData(std::span<const uint8_t> bytes) {
  WicFile file(bytes, GUID_ContainerFormatPng, "PNG");
  Com<IWICBitmapFrameDecode> frame;
  const Result<Size> size = file.OpenFrame(0, frame);
  if (!size) return size.Failure();
  DecodedPicture pic;
  pic.Graphic = TransparentCanvas(*size);
  const Result<void> copied = CopySource(frame.Get(), Rect{0, 0, size->Width, size->Height},
                                         pic.Graphic.Pixels, {0, 0}, &pic.Graphic.Mask, "PNG");
  if (!copied) return copied.Failure();
  DropOpaqueMask(pic.Graphic);
  pic.FullSize = *size;
  return pic;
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

// A number of the GIF's descriptors: 16 bits in the file, so any larger
// answer is not one of them.
int32_t GifField(IWICMetadataQueryReader* reader, const wchar_t* name) {
  return static_cast<int32_t>(std::min<UINT>(QueryNumber(reader, name, 0), 0xFFFF));
}

Result<DecodedPicture> DecodeGifFile(std::span<const uint8_t> bytes) {
  WicFile file(bytes, GUID_ContainerFormatGif, "GIF");
  Com<IWICBitmapFrameDecode> frame;
  const Result<Size> frameSize = file.OpenFrame(0, frame);
  if (!frameSize) return frameSize.Failure();
  Com<IWICMetadataQueryReader> screen, image;
  file.decoder->GetMetadataQueryReader(screen.Out());
  frame->GetMetadataQueryReader(image.Out());
  const Result<GifStill> still = GifStillGeometry(
      {GifField(screen.Get(), L"/logscrdesc/Width"), GifField(screen.Get(), L"/logscrdesc/Height")},
      {GifField(image.Get(), L"/imgdesc/Left"), GifField(image.Get(), L"/imgdesc/Top")},
      *frameSize);
  if (!still) return still.Failure();
  DecodedPicture pic;
  pic.Graphic = TransparentCanvas(still->Picture);
  // Only the part of the frame the picture shows is copied.
  const Result<void> copied = CopySource(frame.Get(), still->Visible, pic.Graphic.Pixels,
                                         still->FrameOrigin, &pic.Graphic.Mask, "GIF");
  if (!copied) return copied.Failure();
  DropOpaqueMask(pic.Graphic);
  pic.FullSize = still->Picture;
  return pic;
}

Result<DecodedPicture> DecodeJpegFile(std::span<const uint8_t> bytes,
                                      const MinimumSizeFn& minimumSize) {
  const int orientation = JpegExifOrientation(bytes);
  WicFile file(bytes, GUID_ContainerFormatJpeg, "JPEG");
  Com<IWICBitmapFrameDecode> frame;
  const Result<Size> stored = file.OpenFrame(0, frame, /*reducible=*/true);
  if (!stored) return stored.Failure();
  const JpegScale scale = ChooseJpegScale(*stored, orientation, minimumSize);
  Bitmap pixels;
  if (!DecodeJpegScaled(frame.Get(), *stored, scale, pixels)) {
    // A picture within the bitmap limit is read whole when the decoder
    // cannot scale it; a larger one only at the reduced scale.
    if (!Bitmap::SizeAllowed(stored->Width, stored->Height)) {
      Result<Bitmap> reduced = DecodeJpegAveraged(frame.Get(), *stored, scale.Denominator);
      if (!reduced) return reduced.Failure();
      pixels = std::move(*reduced);
    } else {
      pixels = Bitmap(stored->Width, stored->Height);
      const Result<void> copied = CopySource(frame.Get(), Rect{0, 0, stored->Width, stored->Height},
                                             pixels, {0, 0}, nullptr, "JPEG");
      if (!copied) return copied.Failure();
    }
  }
  DecodedPicture pic;
  pic.Graphic.Pixels = ApplyOrientation(std::move(pixels), orientation);
  pic.FullSize = scale.Full;
  return pic;
}

// A PNG, TIFF or WebP file (today's formats): its first picture with its
// alpha, checked against the same limit as on Linux before the canvas is
// made, then finished as every build finishes it (FinishAlphaPicture). A system
// without the container's codec (WebP on many) refuses the file here, like
// any unreadable picture.
Result<DecodedPicture> DecodeAlphaFile(std::span<const uint8_t> bytes, const GUID& container,
                                       const char* kind, int orientation) {
  WicFile file(bytes, container, kind);
  Com<IWICBitmapFrameDecode> frame;
  const Result<Size> size = file.OpenFrame(0, frame);
  if (!size) return size.Failure();
  if (const Result<Size> c = CheckedRgbaSize(static_cast<uint64_t>(size->Width),
                                             static_cast<uint64_t>(size->Height), kind);
      !c)
    return c.Failure();
  UINT frames = 1;
  if (IsEqualGUID(container, GUID_ContainerFormatWebp) &&
      SUCCEEDED(file.decoder->GetFrameCount(&frames)) && frames > 1)
    return Error{"WebP: animations are not shown"};
  // Every pixel and mask entry is written by the copy, so the pixels are
  // left unset until then: a file whose data stops early touches little of
  // them.
  TGraphic g;
  g.Pixels = Bitmap(size->Width, size->Height, Bitmap::Contents::Unset);
  g.Mask.resize(static_cast<size_t>(size->Width) * static_cast<size_t>(size->Height));
  const Result<void> copied = CopySource(frame.Get(), Rect{0, 0, size->Width, size->Height},
                                         g.Pixels, {0, 0}, &g.Mask, kind);
  if (!copied) return copied.Failure();
  return FinishAlphaPicture(std::move(g), orientation);
}

}  // namespace

Result<DecodedPicture> DecodePicture(PictureKind kind, std::span<const uint8_t> bytes,
                                     const MinimumSizeFn& minimumSize, DecodeFit) {
  // WIC decodes the picture whole at the chosen scale; the caller fits it.
  try {
    switch (kind) {
      case PictureKind::Jpeg: return DecodeJpegFile(bytes, minimumSize);
      case PictureKind::Gif: return DecodeGifFile(bytes);
      case PictureKind::Bmp: return DecodeBmpBytes(bytes);
      case PictureKind::Icon:
        // The same image as on every system, a bitmap entry read by our
        // reader; a PNG entry is decoded by WIC from its own bytes.
        return DecodeIconBytes(bytes, DecodePngData);
      case PictureKind::Wmf: return DecodeWmf(bytes);
      case PictureKind::Emf: return DecodeEmf(bytes);
      case PictureKind::Png:
        return DecodeAlphaFile(bytes, GUID_ContainerFormatPng, "PNG", PngExifOrientation(bytes));
      case PictureKind::Tiff:
        return DecodeAlphaFile(bytes, GUID_ContainerFormatTiff, "TIFF", TiffFileOrientation(bytes));
      case PictureKind::WebP:
        return DecodeAlphaFile(bytes, GUID_ContainerFormatWebp, "WebP", WebpExifOrientation(bytes));
    }
  } catch (const std::bad_alloc&) {
    return Error{"out of memory"};
  }
  return Error{"unknown picture kind"};
}

}  // namespace orbel::platform
