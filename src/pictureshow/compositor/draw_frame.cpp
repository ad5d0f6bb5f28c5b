/*
 * Composes one transition frame on the screen bitmap. The old picture is drawn first and the
 * before-frame handler runs; then the style number decides how the new picture goes on. Style 0
 * uses the custom-draw handler or shows the whole picture, copy styles lay down all but their last
 * piece, 118 blends, 119 to 122 rotate, and the rest build a clip region. A final step adds the
 * last piece or the region, or the whole picture at 100, and invalidates the final rectangle.
 */
#include "pictureshow/compositor/draw_frame.h"

#include <numbers>
#include <optional>

#include "pictureshow/compositor/frame_quantities.h"
#include "pictureshow/compositor/rect_styles.h"
#include "pictureshow/compositor/region_styles.h"
#include "raster/blit.h"
#include "raster/pixel_ops.h"
#include "raster/region.h"

namespace orbel {

namespace {

constexpr TShowStyle kLastStyle = 127;
constexpr TShowStyle kCrossFade = 118;

constexpr bool IsDirectStyle(TShowStyle style) { return style >= 118 && style <= 122; }

void Invalidate(const FrameEvents& events, const Rect& r) {
  if (events.InvalidatePictureRect) events.InvalidatePictureRect(r);
}

void CopyPieceOnto(Bitmap& screen, const Bitmap& picture, const CopyPiece& piece) {
  if (piece.MirrorX || piece.MirrorY)
    MirrorStretchCopy(screen, piece.Dest, picture, piece.Source, piece.MirrorX, piece.MirrorY);
  else
    CopyRect(screen, piece.Dest, picture, piece.Source);
}

// Styles 119 to 122 swing the new picture in about a point one pixel outside
// a corner, from a quarter turn at the start to none at the end.
void Rotate(TShowStyle style, const FrameInput& in, int32_t W, int32_t H) {
  // At position 0 this is 100 * pi / 200, a quarter turn; at 50 it is pi / 4; at 100 it is zero,
  // so the picture ends upright.
  const long double theta =
      static_cast<long double>(100 - in.Progress) * std::numbers::pi_v<long double> / 200;
  const double angle = static_cast<double>(theta);
  // 119 gets the pivot (-1, -1), 120 gets (-1, H), 121 gets (W, -1) and 122 gets (W, H).
  const int32_t cx = (style == 121 || style == 122) ? W : -1;
  const int32_t cy = (style == 120 || style == 122) ? H : -1;
  RotateInto(in.ScreenBitmap, in.NewBitmap, cx, cy, angle);
}

}  // namespace

bool ComposeFrame(const FrameInput& in, const FrameEvents& events) {
  Bitmap& screen = in.ScreenBitmap;
  const Bitmap& picture = in.NewBitmap;

  // Every frame starts again from the whole old picture.
  DrawBitmap(screen, in.OldBitmap);
  if (events.OnBeforeNewFrame) events.OnBeforeNewFrame();

  const int32_t W = picture.Width(), H = picture.Height();
  Rect dest{0, 0, W, H};
  std::optional<Region> region;
  const FrameQuantities q = ComputeFrameQuantities(W, H, in.Progress, in.Step);

  // This is tested only after the old picture is drawn and the before-frame handler has run, so an
  // out-of-range style leaves the old picture on screen with nothing invalidated.
  if (in.Style > kLastStyle) return false;

  CopyPieces pieces;
  const TShowStyle style = in.Style;
  if (style == 0) {
    if (events.OnCustomDraw) {
      events.OnCustomDraw();
    } else {
      // No handler: an instant change, and the transition ends with it.
      DrawBitmap(screen, picture);
      region = Region::FromRect(dest);
      in.Progress = 100;
    }
  } else if (IsCopyStyle(style)) {
    pieces = RectStylePieces(style, q);
    for (int i = 0; i + 1 < pieces.Count; ++i) {
      CopyPieceOnto(screen, picture, pieces.Piece[i]);
      Invalidate(events, pieces.Piece[i].Dest);
    }
    // Every copy style adds at least one piece. The earlier pieces were invalidated in the loop,
    // so only the last one's destination is reported at the end.
    dest = pieces.Piece[pieces.Count - 1].Dest;
  } else if (style == kCrossFade) {
    BlendBitmaps(screen, picture, in.Progress);
  } else if (IsDirectStyle(style)) {
    Rotate(style, in, W, H);
  } else {
    region = BuildRegionStyle(style, q);
  }

  // At 100 the whole new picture replaces whatever the style drew; at 0 only what the style has
  // already drawn stays.
  if (in.Progress == 100) {
    // Style 0 without a handler has drawn the whole picture already.
    if (!(style == 0 && region)) DrawBitmap(screen, picture);
  } else if (in.Progress != 0) {
    if (IsCopyStyle(style)) {
      CopyPieceOnto(screen, picture, pieces.Piece[pieces.Count - 1]);
    } else if (!IsDirectStyle(style) && region) {
      DrawThroughRegion(screen, picture, *region);
    }
  }
  region.reset();

  Invalidate(events, dest);
  if (events.OnAfterNewFrame) events.OnAfterNewFrame();
  return true;
}

}  // namespace orbel
