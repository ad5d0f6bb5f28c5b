// Picture decoders: the platform's picture classes as the loader sees them.
// A decoder turns a whole picture file, already in memory, into a TGraphic
// (24-bit pixels plus an optional transparency mask) and the picture's own
// size, or says why it could not. None of them throws.
//
// Bitmap files and the bitmap images of icons: our own reader on every
// system (codecs/bmp_decoder.h). Linux: libjpeg-turbo, giflib and libpng
// (icons' PNG images); metafiles are refused. Windows: the imaging
// component for JPEG, GIF and icons' PNG images, and GDI for metafiles.
// What both systems decide the same way lives in codecs/ and is called from
// both: the GIF still picture's geometry, the JPEG decode scale and the
// handling of transparency (codecs/decoding_policy.h), the icon entry, the
// Exif orientation, and the metafile headers. A failure is one
// line naming the kind of file, without a path.
#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"
#include "codecs/decoded_picture.h"
#include "codecs/picture_kind.h"

namespace orbel::platform {

// Decodes file as a picture of the given kind:
// - Jpeg: Exif orientation applied so the result is upright; with
//   minimumSize, a reduced-scale decode that still covers that size; with
//   DecodeFit::Fit as well, Linux shrinks an upright picture to exactly
//   that size as it reads the rows (Windows decodes it and leaves the
//   fitting to the caller).
// - Gif: the first frame as a still picture on the logical screen;
//   transparent pixels and the screen area the frame does not cover are
//   masked out.
// - Bmp, Icon (the largest, deepest entry), Wmf, Emf: the picture holder's
//   own types; metafile parts left unpainted are masked out.
// - Png, Tiff, WebP (today's formats): the first picture, its alpha as the
//   mask, fully transparent pixels black, Exif orientation applied
//   (codecs/decoding_policy.h). Linux: libpng, libtiff, libwebp (still
//   pictures; an animated WebP is refused). Windows: the imaging component,
//   which always reads PNG and TIFF and WebP only where the system has its
//   codec.
// A kind the platform cannot read is a failure.
Result<DecodedPicture> DecodePicture(PictureKind kind, std::span<const uint8_t> file,
                                     const MinimumSizeFn& minimumSize = {},
                                     DecodeFit fit = DecodeFit::Cover);

}  // namespace orbel::platform
