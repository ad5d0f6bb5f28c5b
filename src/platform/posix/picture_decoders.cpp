// The picture decoders on Linux: libjpeg-turbo, giflib, our bitmap reader
// and our icon reader. Metafiles need the Windows graphics interface to
// play them, so here they are refused like any unknown type (the show keeps
// the previous picture).
#include "platform/picture_decoders.h"

#include "platform/posix/picture_readers.h"

namespace orbel::platform {

Result<DecodedPicture> DecodePicture(PictureKind kind, std::span<const uint8_t> file,
                                     const MinimumSizeFn& minimumSize) {
  DecodeResult r;
  switch (kind) {
    case PictureKind::Jpeg: r = DecodeJpegBytes(file, minimumSize); break;
    case PictureKind::Gif: r = DecodeGifBytes(file); break;
    case PictureKind::Bmp: r = DecodeBmpBytes(file); break;
    case PictureKind::Icon: r = DecodeIcoBytes(file); break;
    case PictureKind::Wmf:
    case PictureKind::Emf: return Error{"metafiles cannot be shown on this platform"};
  }
  if (!r.Ok()) return Error{r.Error};
  return std::move(*r.Picture);
}

}  // namespace orbel::platform
