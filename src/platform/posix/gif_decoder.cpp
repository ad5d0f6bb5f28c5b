// GIF decoding with giflib: the first frame as a still picture.
//
// The picture's geometry is GifStillGeometry's, as on every system: the
// file's logical screen with the frame clipped to it. The frame's transparent colour and the screen
// area the frame does not cover are masked out, so the loader's flattening shows the control's
// colour there. Only the first frame is read; the rest of an animation is
// never decoded.
#include <gif_lib.h>

#include <algorithm>
#include <new>
#include <string>

#include "codecs/decoding_policy.h"
#include "platform/posix/picture_readers.h"

namespace orbel::platform {
namespace {

struct MemoryInput {
  std::span<const uint8_t> data;
  size_t at = 0;
};

int ReadMemory(GifFileType* gif, GifByteType* buffer, int length) {
  auto* in = static_cast<MemoryInput*>(gif->UserData);
  if (length <= 0) return 0;
  const size_t n = std::min(static_cast<size_t>(length), in->data.size() - in->at);
  std::copy_n(in->data.data() + in->at, n, buffer);
  in->at += n;
  return static_cast<int>(n);
}

struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
  }
};

Error Fail(const std::string& why) { return Error{"GIF: " + why}; }
Error Fail(int code) {
  const char* text = GifErrorString(code);
  return Fail(text ? text : "decoding failed");
}

Result<DecodedPicture> ReadFirstFrame(GifFileType* gif) {
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return Fail(gif->Error);
    if (type == TERMINATE_RECORD_TYPE) return Fail("no image in the file");
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) return Fail(gif->Error);
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
      }
      while (ext) {
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return Fail(gif->Error);
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;

    if (DGifGetImageDesc(gif) == GIF_ERROR) return Fail(gif->Error);
    const GifImageDesc& d = gif->Image;
    const Result<GifStill> still =
        GifStillGeometry({gif->SWidth, gif->SHeight}, {d.Left, d.Top}, {d.Width, d.Height});
    if (!still) return still.Failure();
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!map || map->ColorCount <= 0 || !map->Colors) return Fail("no colour table");

    DecodedPicture pic;
    pic.Graphic = TransparentCanvas(still->Picture);
    pic.FullSize = still->Picture;
    const int32_t w = still->Picture.Width;
    const Point at = still->FrameOrigin;
    const Rect shown = still->Visible;
    std::vector<GifPixelType> line(static_cast<size_t>(d.Width));
    // Interlaced frames store rows in four passes.
    static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    const int passes = d.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      const int start = d.Interlace ? kStart[pass] : 0, step = d.Interlace ? kStep[pass] : 1;
      for (int row = start; row < d.Height; row += step) {
        // Every row is decoded, so a broken frame fails whether or not it
        // shows; only the rows inside the picture are kept.
        if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) return Fail(gif->Error);
        if (row >= shown.Bottom) continue;
        const int32_t y = at.Y + row;
        uint8_t* px = pic.Graphic.Pixels.Row(y) + static_cast<size_t>(at.X) * 3;
        uint8_t* m = pic.Graphic.Mask.data() + static_cast<size_t>(y) * w + at.X;
        for (int x = 0; x < shown.Right; ++x, px += 3) {
          const int index = line[static_cast<size_t>(x)];
          if (index == transparent) continue;
          if (index < map->ColorCount) {
            const GifColorType& c = map->Colors[index];
            px[0] = c.Blue, px[1] = c.Green, px[2] = c.Red;
          }
          m[x] = 255;
        }
      }
    }
    DropOpaqueMask(pic.Graphic);
    return pic;
  }
}

}  // namespace

Result<DecodedPicture> DecodeGifBytes(std::span<const uint8_t> file) {
  MemoryInput input{file, 0};
  int error = 0;
  GifCloser closer{DGifOpen(&input, ReadMemory, &error)};
  if (!closer.gif) return Fail(error);
  try {
    return ReadFirstFrame(closer.gif);
  } catch (const std::bad_alloc&) {
    return Fail("out of memory");
  }
}

}  // namespace orbel::platform
