// TIFF on Linux (libtiff), for a saver that reads today's formats: the
// first picture of the file, through libtiff's RGBA reader, which knows
// every photometric kind (RGB, palette, grey, CMYK, YCbCr) and bit depth.
//
// libtiff reads from our bytes in memory through its client procedures;
// its messages go to the decode's own error line, never to the terminal.
// The declared size is checked before the picture's buffer is made, and
// libtiff itself may make no single allocation beyond the bitmap limit.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "codecs/decoding_policy.h"
#include "codecs/exif_orientation.h"
#include "platform/posix/picture_readers.h"

namespace orbel::platform {
namespace {

struct MemoryFile {
  std::span<const uint8_t> Bytes;
  uint64_t At = 0;
  std::string Error;  // libtiff's first error message
};

tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t n) {
  auto* f = static_cast<MemoryFile*>(h);
  if (n <= 0 || f->At >= f->Bytes.size()) return 0;
  const size_t count = std::min<uint64_t>(static_cast<uint64_t>(n), f->Bytes.size() - f->At);
  std::memcpy(buffer, f->Bytes.data() + f->At, count);
  f->At += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return 0; }

toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  uint64_t base = 0;
  if (whence == SEEK_CUR) base = f->At;
  if (whence == SEEK_END) base = f->Bytes.size();
  // Past the end is allowed (reads there give nothing); wrapping is not.
  if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
  f->At = base + offset;
  return f->At;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<MemoryFile*>(h)->Bytes.size(); }
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

int OnError(TIFF*, void* user, const char*, const char* format, va_list args) {
  auto* f = static_cast<MemoryFile*>(user);
  if (f->Error.empty()) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    // A failure is told in one line: libtiff's text may hold line breaks
    // (and names from the file itself), so control characters become
    // blanks, and a text of blanks alone leaves the decode's own reason.
    std::string line(text);
    for (char& c : line)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    if (line.find_first_not_of(' ') != std::string::npos) f->Error = std::move(line);
  }
  return 1;
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};
struct OptionsFreer {
  void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

}  // namespace

Result<DecodedPicture> DecodeTiffBytes(std::span<const uint8_t> file) {
  MemoryFile memory;
  memory.Bytes = file;
  const auto failure = [&](const char* why) {
    return Error{"TIFF: " + (memory.Error.empty() ? std::string(why) : memory.Error)};
  };
  std::unique_ptr<TIFFOpenOptions, OptionsFreer> options(TIFFOpenOptionsAlloc());
  if (!options) return Error{"TIFF: out of memory"};
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(Bitmap::kMaxBytes));
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, &memory);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, &memory);
  // "m": no memory mapping (the bytes are in memory already).
  std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpenExt("picture", "rm", &memory, ReadProc,
                                                           WriteProc, SeekProc, CloseProc, SizeProc,
                                                           MapProc, UnmapProc, options.get()));
  if (!tiff) return failure("not a readable file");
  uint32_t width = 0, height = 0;
  TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
  const Result<Size> size = CheckedRgbaSize(width, height, "TIFF");
  if (!size) return size.Failure();
  char why[1024] = "";
  if (!TIFFRGBAImageOK(tiff.get(), why)) return failure(why);
  TIFFRGBAImage image;
  if (!TIFFRGBAImageBegin(&image, tiff.get(), 1, why)) return failure(why);
  // The stored rows as they are, top row first: the orientation tag is
  // applied by our own code afterwards, as on every build.
  image.req_orientation = image.orientation;
  const size_t count = static_cast<size_t>(size->Width) * size->Height;
  // Left unset until decoded, so a file cut short costs only what it held.
  std::unique_ptr<uint32_t[]> raster;
  try {
    raster = std::make_unique_for_overwrite<uint32_t[]>(count);
  } catch (const std::bad_alloc&) {
    TIFFRGBAImageEnd(&image);
    return Error{"TIFF: out of memory"};
  }
  const int ok = TIFFRGBAImageGet(&image, raster.get(), width, height);
  TIFFRGBAImageEnd(&image);
  if (!ok) return failure("broken picture data");
  // libtiff gives rows as packed A B G R (red lowest) with the alpha
  // multiplied in; ours are BGR with straight alpha. Each pixel is
  // rewritten in its own four bytes, so no second buffer is made.
  uint8_t* bgra = reinterpret_cast<uint8_t*>(raster.get());
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = raster[i];
    const uint32_t a = TIFFGetA(p);
    const auto straight = [a](uint32_t c) {
      return static_cast<uint8_t>(
          a == 0 || a == 255 ? c : std::min<uint32_t>(255, (c * 255 + a / 2) / a));
    };
    uint8_t* d = bgra + i * 4;
    d[0] = straight(TIFFGetB(p));
    d[1] = straight(TIFFGetG(p));
    d[2] = straight(TIFFGetR(p));
    d[3] = static_cast<uint8_t>(a);
  }
  return FinishAlphaPicture(GraphicFromBgra(bgra, *size, static_cast<size_t>(size->Width) * 4),
                            TiffFileOrientation(file));
}

}  // namespace orbel::platform
