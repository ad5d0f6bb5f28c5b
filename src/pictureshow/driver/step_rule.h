// The step rule of a transition: how Progress moves by one frame step and
// when the transition has reached its end. Pure functions, shared by the
// control's driver and by the tool that renders whole transitions, so both
// walk exactly the same positions.
#pragma once

#include <cstdint>
#include <vector>

namespace orbel {

// Progress is held in 0..100; a requested value above 100 is taken as 100.
constexpr uint8_t ClampProgress(uint32_t value) {
  return static_cast<uint8_t>(value > 100 ? 100 : value);
}

// Step is held in 1..100: 0 is taken as 1 and values above 100 as 100.
constexpr uint16_t ClampStep(uint32_t value) {
  return static_cast<uint16_t>(value == 0 ? 1 : (value > 100 ? 100 : value));
}

// Where Progress goes by one frame step: down by Step (not below 0) when
// reverse, else up by Step (not above 100).
constexpr uint8_t NextProgress(uint8_t progress, uint16_t step, bool reverse) {
  if (reverse) return progress < step ? 0 : static_cast<uint8_t>(progress - step);
  return ClampProgress(uint32_t{progress} + step);
}

// The end test: 0 when running in reverse, 100 otherwise.
constexpr bool ProgressAtEnd(uint8_t progress, bool reverse) {
  return reverse ? progress == 0 : progress == 100;
}

// Every position a whole transition shows: its start (0, or 100 when
// reverse) and then the position after each step up to the end. With step
// 30 that is 0, 30, 60, 90, 100, or 100, 70, 40, 10, 0 in reverse. Step is
// clamped as the control clamps it.
std::vector<uint8_t> ProgressSequence(uint16_t step, bool reverse);

}  // namespace orbel
