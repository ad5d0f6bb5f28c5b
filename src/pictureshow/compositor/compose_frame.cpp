#include "pictureshow/compositor/compose_frame.h"

#include <optional>

#include "pictureshow/compositor/frame_quantities.h"
#include "pictureshow/compositor/instant_style.h"
#include "pictureshow/compositor/pixel_styles.h"
#include "pictureshow/compositor/rect_styles.h"
#include "pictureshow/compositor/region_styles.h"
#include "raster/blit.h"
#include "raster/region.h"

namespace orbel {

namespace {

constexpr TShowStyle kLastStyle = 127;

void Invalidate(const FrameEvents& events, const Rect& r) {
  if (events.InvalidatePictureRect) events.InvalidatePictureRect(r);
}

void CopyPieceOnto(Bitmap& screen, const Bitmap& picture, const CopyPiece& piece) {
  if (piece.MirrorX || piece.MirrorY)
    MirrorStretchCopy(screen, piece.Dest, picture, piece.Source, piece.MirrorX, piece.MirrorY);
  else
    CopyRect(screen, piece.Dest, picture, piece.Source);
}

}  // namespace

ComposedFrame ComposeFrame(const FrameInput& in, const FrameEvents& events) {
  Bitmap& screen = in.ScreenBitmap;
  const Bitmap& picture = in.NewBitmap;

  // Every frame starts again from the whole old picture, so a frame depends
  // only on the position (and, for the random styles, fresh random numbers).
  // The direct styles read the old picture themselves and write every
  // pixel, so the copy would only be read back or overwritten; it is still
  // made for a handler that runs before the new frame, which sees (and may
  // draw on) it.
  const bool fromOld = IsPixelStyle(in.Style) && !events.OnBeforeNewFrame &&
                       in.OldBitmap.Width() == screen.Width() &&
                       in.OldBitmap.Height() == screen.Height() &&
                       picture.Width() == screen.Width() && picture.Height() == screen.Height();
  if (!fromOld) DrawBitmap(screen, in.OldBitmap);
  if (events.OnBeforeNewFrame) events.OnBeforeNewFrame();

  const int32_t W = picture.Width(), H = picture.Height();
  Rect dest{0, 0, W, H};
  const FrameQuantities q = ComputeFrameQuantities(W, H, in.Progress, in.Step);
  ComposedFrame out{true, in.Progress};

  const TShowStyle style = in.Style;
  if (style > kLastStyle) return {false, in.Progress};

  // The rule: copy styles leave their last piece for the final step, region
  // styles build the clip region, direct styles draw everything themselves.
  CopyPieces pieces;
  std::optional<Region> region;
  if (style == 0) {
    out.Progress = RunInstantStyle(in, events);
  } else if (IsCopyStyle(style)) {
    pieces = RectStylePieces(style, q);
    for (int i = 0; i + 1 < pieces.Count; ++i) {
      CopyPieceOnto(screen, picture, pieces.Piece[i]);
      Invalidate(events, pieces.Piece[i].Dest);
    }
    dest = pieces.Piece[pieces.Count - 1].Dest;
  } else if (fromOld) {
    DrawPixelStyleFrom(style, screen, in.OldBitmap, picture, in.Progress);
  } else if (IsPixelStyle(style)) {
    DrawPixelStyle(style, screen, picture, in.Progress);
  } else {
    region = BuildRegionStyle(style, q);
  }

  // The final step uses the position the style left: style 0 may have
  // moved it.
  if (out.Progress == 100) {
    DrawBitmap(screen, picture);
  } else if (out.Progress != 0) {
    if (IsCopyStyle(style))
      CopyPieceOnto(screen, picture, pieces.Piece[pieces.Count - 1]);
    else if (region)
      DrawThroughRegion(screen, picture, *region);
  }

  Invalidate(events, dest);
  if (events.OnAfterNewFrame) events.OnAfterNewFrame();
  return out;
}

}  // namespace orbel
