/*
 * Implements the shared decisions declared in decoding_policy.h as small independent functions.
 * ChooseJpegScale builds on JpegScaledSize and the orientation helpers. Every function that builds
 * a mask ends with DropOpaqueMask, so an all-opaque result carries no mask. FinishAlphaPicture
 * blackens fully transparent pixels before it turns the graphic upright, so the mask and the
 * pixels rotate together.
 */
#include "codecs/decoding_policy.h"

#include <algorithm>
#include <climits>
#include <string>

#include "codecs/exif_orientation.h"

namespace orbel {

// Example: a 100x50 screen with a 30x20 frame at (90,45) keeps the screen, and the visible part is
// min(100-90,30) by min(50-45,20) = 10x5. A 100x50 screen with a 120x40 frame gives way to a
// 120x40 picture with the frame at (0,0).
Result<GifStill> GifStillGeometry(Size screen, Point frameOffset, Size frameSize) {
  if (frameSize.Width <= 0 || frameSize.Height <= 0 || frameOffset.X < 0 || frameOffset.Y < 0)
    return Error{"GIF: invalid frame size"};
  const bool screenHoldsFrame =
      screen.Width >= frameSize.Width && screen.Height >= frameSize.Height;
  const Size picture = screenHoldsFrame ? screen : frameSize;
  const Point origin = screenHoldsFrame ? frameOffset : Point{0, 0};
  if (!Bitmap::SizeAllowed(picture.Width, picture.Height)) return Error{"GIF: picture too large"};
  // Offsets may reach far past the picture: clip in 64 bits.
  const auto shown = [](int32_t pictureSide, int32_t at, int32_t frameSide) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{pictureSide} - at, 0, int64_t{frameSide}));
  };
  const int32_t w = shown(picture.Width, origin.X, frameSize.Width);
  const int32_t h = shown(picture.Height, origin.Y, frameSize.Height);
  // A zero on either side collapses the whole rectangle, so callers can test one emptiness.
  const Rect visible = w > 0 && h > 0 ? Rect{0, 0, w, h} : Rect{0, 0, 0, 0};
  return GifStill{picture, origin, visible};
}

Size JpegScaledSize(Size stored, int denominator) {
  const auto up = [denominator](int32_t v) {
    // Rounds up. For example, 100 pixels at 1/8 give (100+7)/8 = 13.
    return static_cast<int32_t>((int64_t{v} + denominator - 1) / denominator);
  };
  return {up(stored.Width), up(stored.Height)};
}

JpegScale ChooseJpegScale(Size stored, int orientation, const MinimumSizeFn& minimumSize) {
  JpegScale s;
  s.Full = OrientedSize(stored, orientation);
  // minimumSize answers for the upright picture. OrientedSize swaps its answer back to the stored
  // axes, since a swap undoes itself. When minimumSize is unset, Need equals stored, so only 1/1
  // covers it.
  s.Need = minimumSize ? OrientedSize(minimumSize(s.Full), orientation) : stored;
  // Only 1/8, 1/4 and 1/2 have vector code in libjpeg-turbo; the scales
  // between them decode fewer pixels but take longer.
  for (const int denominator : {8, 4, 2, 1}) {
    s.Denominator = denominator;
    s.Output = JpegScaledSize(stored, denominator);
    if (s.Output.Width >= s.Need.Width && s.Output.Height >= s.Need.Height) break;
  }
  return s;
}

TGraphic TransparentCanvas(Size size) {
  TGraphic g;
  g.Pixels = Bitmap(size.Width, size.Height);
  g.Mask.assign(static_cast<size_t>(size.Width) * static_cast<size_t>(size.Height), 0);
  return g;
}

void DropOpaqueMask(TGraphic& g) {
  // An empty mask also passes all_of, and clearing it then changes nothing.
  if (std::all_of(g.Mask.begin(), g.Mask.end(), [](uint8_t v) { return v == 255; })) g.Mask.clear();
}

void CopyBgraPixels(const uint8_t* bgra, int32_t count, uint8_t* bgr, uint8_t* mask) {
  for (int32_t x = 0; x < count; ++x, bgra += 4, bgr += 3) {
    bgr[0] = bgra[0], bgr[1] = bgra[1], bgr[2] = bgra[2];
    if (mask) mask[x] = bgra[3];
  }
}

Result<Size> CheckedRgbaSize(uint64_t width, uint64_t height, const char* kind) {
  if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
    return Error{std::string(kind) + ": bad picture size"};
  const Size size{static_cast<int32_t>(width), static_cast<int32_t>(height)};
  // Both factors are below 2^31: the product fits.
  if (!Bitmap::SizeAllowed(size.Width, size.Height) || width * height * 4 > Bitmap::kMaxBytes)
    return Error{std::string(kind) + ": picture too large"};
  return size;
}

DecodedPicture FinishAlphaPicture(TGraphic g, int orientation) {
  const int32_t w = g.Pixels.Width();
  // The row loop is skipped entirely when there is no mask.
  for (int32_t y = 0; y < g.Pixels.Height() && !g.Mask.empty(); ++y) {
    const uint8_t* m = g.Mask.data() + static_cast<size_t>(y) * w;
    uint8_t* d = g.Pixels.Row(y);
    for (int32_t x = 0; x < w; ++x, d += 3)
      if (m[x] == 0) d[0] = d[1] = d[2] = 0;
  }
  DropOpaqueMask(g);
  DecodedPicture pic;
  pic.Graphic = ApplyOrientation(std::move(g), orientation);
  // FullSize is taken after orientation, so it is the upright size.
  pic.FullSize = pic.Graphic.Pixels.GetSize();
  return pic;
}

TGraphic GraphicFromBgra(const uint8_t* bgra, Size size, size_t stride) {
  TGraphic g;
  // Contents are left unset because the copy below writes every byte of every row.
  g.Pixels = Bitmap(size.Width, size.Height, Bitmap::Contents::Unset);
  g.Mask.resize(static_cast<size_t>(size.Width) * size.Height);
  for (int32_t y = 0; y < size.Height; ++y)
    CopyBgraPixels(bgra + stride * static_cast<size_t>(y), size.Width, g.Pixels.Row(y),
                   g.Mask.data() + static_cast<size_t>(y) * size.Width);
  DropOpaqueMask(g);
  return g;
}

TGraphic GraphicFromRenders(Size size, const uint8_t* onBlack, const uint8_t* onWhite,
                            size_t stride) {
  const int32_t w = size.Width, h = size.Height;
  TGraphic g;
  g.Pixels = Bitmap(w, h);
  // Masks start opaque: pixels where the two renders agree keep 255.
  g.Mask.assign(static_cast<size_t>(w) * h, 255);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* b = onBlack + stride * static_cast<size_t>(y);
    const uint8_t* wh = onWhite + stride * static_cast<size_t>(y);
    uint8_t* d = g.Pixels.Row(y);
    uint8_t* m = g.Mask.data() + static_cast<size_t>(y) * w;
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
  DropOpaqueMask(g);
  return g;
}

}  // namespace orbel
