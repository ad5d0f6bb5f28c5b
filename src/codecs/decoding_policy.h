// What the picture decoders of every system decide the same way, decided
// once: the geometry of a GIF file's still picture, the DCT scale a JPEG is
// decoded at, how transparency is kept, and how two renders of a metafile
// become pixels and opacity. The Linux decoders (libjpeg-turbo, giflib,
// libpng) and the Windows ones (WIC, GDI) only get the pixels out of their
// library and call these, so the two builds show the same picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/result.h"
#include "codecs/decoded_picture.h"
#include "raster/geometry.h"
#include "raster/graphic.h"

namespace orbel {

// ---- GIF ---------------------------------------------------------------------

// Where the first frame of a GIF file lands in its still picture.
struct GifStill {
  Size Picture;       // the still picture's size
  Point FrameOrigin;  // the frame's top-left corner in it
  // The frame's pixels the picture shows, in the frame's own coordinates
  // (always from its top-left corner); empty when the frame lies wholly
  // outside the picture.
  Rect Visible;
};

// The still picture of a GIF file shown by its first frame: the logical
// screen, with the frame at its offset on it and clipped to it. Only a
// screen that cannot hold the frame itself (one of its sides shorter than
// the frame's, a screen of 0 x 0 included) gives way to the frame's own
// size, with the frame at its origin. An offset never grows the picture, so
// a file of a few bytes cannot ask for more pixels than the sizes it
// declares. Fails for a frame of no area or at a negative offset ("GIF:
// invalid frame size") and for a picture over the bitmap limit ("GIF:
// picture too large").
Result<GifStill> GifStillGeometry(Size screen, Point frameOffset, Size frameSize);

// ---- JPEG --------------------------------------------------------------------

// The scale a JPEG file is decoded at.
struct JpegScale {
  Size Full;            // the picture's own size, upright (Exif orientation applied)
  Size Need;            // the least its user needs, as stored (before orientation)
  int Denominator = 1;  // decode at 1/Denominator: 8, 4, 2 or 1
  Size Output;          // the stored pixels at that scale
};

// The size of the stored pixels decoded at 1/denominator, rounded up as
// libjpeg-turbo and the Windows decoder round.
Size JpegScaledSize(Size stored, int denominator);

// The smallest of 1/8, 1/4, 1/2 and 1/1 whose output still covers what
// minimumSize asks of the upright picture (all of it when minimumSize is
// unset). stored is the size in the file, orientation its Exif tag.
JpegScale ChooseJpegScale(Size stored, int orientation, const MinimumSizeFn& minimumSize);

// ---- transparency ------------------------------------------------------------

// A picture to be drawn in parts: black pixels, every one transparent. The
// size must be allowed (Bitmap::SizeAllowed); std::bad_alloc is the one way
// it fails.
TGraphic TransparentCanvas(Size size);

// Drops the mask of a graphic whose every pixel is opaque: it is drawn as a
// plain picture from then on.
void DropOpaqueMask(TGraphic& g);

// Copies count pixels of 32-bit BGRA into 24-bit BGR rows; their alpha
// goes to mask when one is given.
void CopyBgraPixels(const uint8_t* bgra, int32_t count, uint8_t* bgr, uint8_t* mask);

// ---- PNG, TIFF and WebP files ------------------------------------------------

// The size a decoder of today's formats may decode to: both sides from 1
// to INT32_MAX, an allowed bitmap (Bitmap::SizeAllowed), and a four-channel
// buffer of it within Bitmap::kMaxBytes, as the decoders of these formats
// make one. Checked on the size the file declares, before anything of that
// size is allocated. Fails with "<kind>: bad picture size" or "<kind>:
// picture too large".
Result<Size> CheckedRgbaSize(uint64_t width, uint64_t height, const char* kind);

// A picture with an alpha channel as every build shows it: fully
// transparent pixels black (the file's colour there is never seen and
// decoders differ in what they keep), the mask dropped when every pixel is
// opaque, then turned upright by its Exif orientation.
DecodedPicture FinishAlphaPicture(TGraphic g, int orientation);

// The graphic of size rows of 32-bit BGRA with straight alpha (stride
// bytes apart); the mask is dropped when every pixel is opaque. The size
// must have passed CheckedRgbaSize; std::bad_alloc is the one way it fails.
TGraphic GraphicFromBgra(const uint8_t* bgra, Size size, size_t stride);

// ---- metafiles ---------------------------------------------------------------

// A picture without pixels of its own (a metafile) played twice into
// top-down 24-bit rows of the same size and stride, once cleared to black
// and once to white. Where the two agree the picture painted; where they
// differ it left the background, which becomes transparency (partly, where
// it blended). The mask is dropped when nothing was left unpainted.
TGraphic GraphicFromRenders(Size size, const uint8_t* onBlack, const uint8_t* onWhite,
                            size_t stride);

}  // namespace orbel
