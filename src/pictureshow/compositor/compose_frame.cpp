#include "pictureshow/compositor/compose_frame.h"

#include <optional>
#include <vector>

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

Rect PieceCover(const Bitmap& screen, const Bitmap& picture, const CopyPiece& piece) {
  if (piece.MirrorX || piece.MirrorY)
    return MirrorStretchCopyCover(screen, piece.Dest, picture, piece.Source, piece.MirrorX,
                                  piece.MirrorY);
  return CopyRectCover(screen, piece.Dest, picture, piece.Source);
}

// Whether the pieces a copy style draws in this frame (all of them between
// the ends; all but the last at position 0) write every pixel of the screen.
bool PiecesCoverScreen(const Bitmap& screen, const Bitmap& picture, const CopyPieces& pieces,
                       uint8_t progress) {
  if (progress >= 100) return false;
  const int drawn = progress == 0 ? pieces.Count - 1 : pieces.Count;
  std::vector<Rect> covers;
  for (int i = 0; i < drawn; ++i) covers.push_back(PieceCover(screen, picture, pieces.Piece[i]));
  const Region whole = Region::FromRect(screen.Bounds());
  return Region::FromRects(covers).Intersected(whole) == whole;
}

}  // namespace

ComposedFrame ComposeFrame(const FrameInput& in, const FrameEvents& events) {
  Bitmap& screen = in.ScreenBitmap;
  const Bitmap& picture = in.NewBitmap;

  const int32_t W = picture.Width(), H = picture.Height();
  const FrameQuantities q = ComputeFrameQuantities(W, H, in.Progress, in.Step);
  const TShowStyle style = in.Style;
  const CopyPieces pieces = IsCopyStyle(style) ? RectStylePieces(style, q) : CopyPieces{};

  // Every frame starts again from the whole old picture, so a frame depends
  // only on the position (and, for the random styles, fresh random numbers).
  // The direct styles read the old picture themselves and write every
  // pixel, and the stretching copy styles' pieces often cover the whole
  // screen, so the copy would only be read back or overwritten; it is still
  // made for a handler that runs before the new frame, which sees (and may
  // draw on) it.
  const bool sameSizes = in.OldBitmap.Width() == screen.Width() &&
                         in.OldBitmap.Height() == screen.Height() &&
                         picture.Width() == screen.Width() && picture.Height() == screen.Height();
  const bool fromOld = IsPixelStyle(style) && !events.OnBeforeNewFrame && sameSizes;
  const bool covered = IsCopyStyle(style) && !events.OnBeforeNewFrame &&
                       PiecesCoverScreen(screen, picture, pieces, in.Progress);
  if (!fromOld && !covered) DrawBitmap(screen, in.OldBitmap);
  if (events.OnBeforeNewFrame) events.OnBeforeNewFrame();

  Rect dest{0, 0, W, H};
  ComposedFrame out{true, in.Progress};

  if (style > kLastStyle) return {false, in.Progress};

  // The rule: copy styles leave their last piece for the final step, region
  // styles build the clip region, direct styles draw everything themselves.
  std::optional<Region> region;
  if (style == 0) {
    out.Progress = RunInstantStyle(in, events);
  } else if (IsCopyStyle(style)) {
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
