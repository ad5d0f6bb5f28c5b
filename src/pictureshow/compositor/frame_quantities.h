// The per-frame quantities every transition style derives its geometry from.
#pragma once

#include <cstdint>

namespace orbel {

struct FrameQuantities {
  int32_t W = 0, H = 0;      // picture size
  int32_t dx = 0, dy = 0;    // how far the transition has come, in pixels
  int32_t N = 0;             // snap distance of the stripe styles, from the step
  int32_t W2 = 0, H2 = 0;    // half the picture size
  int32_t dx2 = 0, dy2 = 0;  // half of dx and dy
  int32_t Progress = 0;      // the position itself, 0..100 (the dissolve's percentage)
};

// Quantities of a W x H picture at Progress (0..100) with the given Step.
FrameQuantities ComputeFrameQuantities(int32_t W, int32_t H, uint8_t Progress, uint16_t Step);

}  // namespace orbel
