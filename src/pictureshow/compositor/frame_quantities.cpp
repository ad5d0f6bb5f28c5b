#include "pictureshow/compositor/frame_quantities.h"

#include <algorithm>

#include "base/muldiv.h"

namespace orbel {

FrameQuantities ComputeFrameQuantities(int32_t W, int32_t H, uint8_t Progress, uint16_t Step) {
  FrameQuantities q;
  q.W = W;
  q.H = H;
  q.Progress = Progress;
  // The longer side is scaled from the position first and the shorter one
  // follows it, so both extents keep the picture's proportions.
  if (W >= H) {
    q.dx = MulDiv(W, Progress, 100);
    q.dy = MulDiv(q.dx, H, W);
  } else {
    q.dy = MulDiv(H, Progress, 100);
    q.dx = MulDiv(q.dy, W, H);
  }
  q.N = MulDiv(std::max(W, H), Step, 90);
  q.W2 = W / 2;
  q.H2 = H / 2;
  q.dx2 = q.dx / 2;
  q.dy2 = q.dy / 2;
  return q;
}

}  // namespace orbel
