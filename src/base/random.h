// The process-wide pseudo-random generator. Transitions, picture order,
// placement and music order all draw from this one stream, so a test that
// seeds it replays a whole show.
//
// It is a 32-bit linear congruential generator: small state, trivially
// seedable from the clock, and a uniform integer below a bound is taken from
// the high bits of state*bound, which is unbiased enough for a slide show.
#pragma once

#include <cstdint>

namespace orbel {

class ProcessRandom {
 public:
  // Uniform integer in [0, bound); 0 when bound is 0 or negative.
  static int32_t Below(int32_t bound);
  static void Seed(uint32_t seed);
  // Seeds from the clock, as start-up and some operations do.
  static void Randomize();
  static uint32_t State();
};

// A generator of the same kind with a state of its own: it replays one
// sequence from a stored seed (a no-repeat deal) without disturbing the
// process's stream, and the process's stream never disturbs it.
class SeededRandom {
 public:
  explicit SeededRandom(uint32_t seed) : state_(seed) {}
  // Uniform integer in [0, bound); 0 when bound is 0 or negative.
  int32_t Below(int32_t bound);

 private:
  uint32_t state_;
};

// Shorthand used by the engine's code: Random(n) as the system names it.
inline int32_t Random(int32_t bound) { return ProcessRandom::Below(bound); }
inline void Randomize() { ProcessRandom::Randomize(); }

}  // namespace orbel
