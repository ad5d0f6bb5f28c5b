/*
 * Lists each position by stepping NextProgress from the start until ProgressAtEnd, with Step
 * clamped to at least 1 so it terminates.
 */
#include "pictureshow/driver/step_rule.h"

namespace orbel {

std::vector<uint8_t> ProgressSequence(uint16_t step, bool reverse) {
  step = ClampStep(step);
  uint8_t p = reverse ? 100 : 0;
  std::vector<uint8_t> positions{p};
  while (!ProgressAtEnd(p, reverse)) {
    p = NextProgress(p, step, reverse);
    positions.push_back(p);
  }
  return positions;
}

}  // namespace orbel
