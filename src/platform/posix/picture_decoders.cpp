// The picture decoders on Linux: libjpeg-turbo, giflib, our bitmap reader
// and our icon reader; for today's formats libpng, libtiff and libwebp. Metafiles need the Windows
// graphics interface to play them, so here they are refused like any unknown type (the show keeps
// the previous picture).
#include "platform/picture_decoders.h"

#include "codecs/bmp_decoder.h"
#include "platform/posix/picture_readers.h"

namespace orbel::platform {

Result<DecodedPicture> DecodePicture(PictureKind kind, std::span<const uint8_t> file,
                                     const MinimumSizeFn& minimumSize, DecodeFit fit) {
  switch (kind) {
    case PictureKind::Jpeg: return DecodeJpegBytes(file, minimumSize, fit);
    case PictureKind::Gif: return DecodeGifBytes(file);
    case PictureKind::Bmp: return DecodeBmpBytes(file);
    case PictureKind::Icon: return DecodeIcoBytes(file);
    case PictureKind::Wmf:
    case PictureKind::Emf: return Error{"metafiles cannot be shown on this platform"};
    case PictureKind::Png: return DecodePngFile(file);
    case PictureKind::Tiff: return DecodeTiffBytes(file);
    case PictureKind::WebP: return DecodeWebpBytes(file);
  }
  return Error{"unknown picture kind"};
}

}  // namespace orbel::platform
