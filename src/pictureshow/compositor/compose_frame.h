// The per-frame compositor: composes one transition frame from the old and
// the new picture by the style number, reports the changed rectangles and
// fires the frame events. It is pure (no window, no platform): the control
// (orbelscreen.cpp) wraps it with the synchronous repaint, and the
// transition driver stores the position the frame ends at.
#pragma once

#include <cstdint>
#include <functional>

#include "raster/bitmap.h"
#include "raster/geometry.h"

namespace orbel {

using TShowStyle = uint8_t;

// The control's side of a frame. Unassigned callbacks are skipped, exactly
// like unassigned events of the control.
struct FrameEvents {
  std::function<void()> OnBeforeNewFrame;
  std::function<void()> OnCustomDraw;  // style 0's handler, when assigned
  std::function<void()> OnAfterNewFrame;
  // InvalidatePictureRect, called with each changed piece in order.
  std::function<void(const Rect&)> InvalidatePictureRect;
};

struct FrameInput {
  const Bitmap& OldBitmap;
  const Bitmap& NewBitmap;
  Bitmap& ScreenBitmap;  // resized to NewBitmap's size by the caller
  uint8_t Progress;      // the position, 0..100
  uint16_t Step;
  TShowStyle Style;
};

// What composing a frame leaves for its caller.
struct ComposedFrame {
  // False when the style number is out of range: then nothing but the old
  // picture was drawn, nothing was invalidated and the caller must not
  // repaint.
  bool Drawn = false;
  // The position the transition is at after this frame: the input's, or
  // 100 when style 0 without a handler ended the transition at once.
  uint8_t Progress = 0;
};

[[nodiscard]] ComposedFrame ComposeFrame(const FrameInput& in, const FrameEvents& events);

}  // namespace orbel
