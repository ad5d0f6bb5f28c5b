// The copy styles: each frame is one to four rectangle copies of the new
// picture onto the old one.
#pragma once

#include <cstdint>

#include "pictureshow/compositor/compose_frame.h"
#include "pictureshow/compositor/frame_quantities.h"
#include "raster/geometry.h"

namespace orbel {

struct CopyPiece {
  Rect Dest;                              // in the frame
  Rect Source;                            // in the new picture
  bool MirrorX = false, MirrorY = false;  // only the folds' first piece mirrors
};

// Up to four pieces; the last one is the frame's final copy, the earlier
// ones are copied (and invalidated) first, in order.
struct CopyPieces {
  CopyPiece Piece[4];
  int Count = 0;
};

constexpr bool IsCopyStyle(TShowStyle style) { return style >= 1 && style <= 57; }

// The pieces of a copy style (1 to 57) for this frame; Count is 0 for any
// other style number.
CopyPieces RectStylePieces(TShowStyle style, const FrameQuantities& q);

}  // namespace orbel
