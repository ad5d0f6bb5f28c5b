// The one map from a thread priority to a Linux nice value, shared by the
// show's worker threads (platform/posix) and the MPEG audio library's
// playing thread (mpegaudio/posix), so a priority means the same on both.
//
// Priorities are on the -15 .. 15 scale both take: -15 idle, -2 lowest,
// -1 lower, 0 normal, 1 higher, 2 highest, 15 time critical; values in
// between act as the nearest of -2 .. 2. The order is kept throughout and
// normal is nice 0.
//
// Lowering a thread only takes time from itself, and an unprivileged process
// may always do it, so the lower side spreads wide: 5, 10 and 19 for idle
// (against one normal thread on a busy core: a quarter, a tenth and about a
// seventieth of the time). Raising takes time from every other thread of the
// session, the music and the display server that shows the frames included,
// and needs privileges the saver does not ask for (refused, the thread stays
// where it is). Where they are granted a raised thread stays modest: -2, -5,
// and -10 for time critical, about where sound servers put their own threads,
// so a time-critical transition worker still leaves a normal music thread a
// tenth of a busy core (at -20 it would be about a hundredth, and the sound
// would break up).
#pragma once

#include <cstdint>

namespace orbel {

constexpr int ThreadNiceValue(int32_t priority) {
  if (priority <= -15) return 19;
  if (priority >= 15) return -10;
  if (priority <= -2) return 10;
  if (priority >= 2) return -5;
  constexpr int kNear[] = {5, 0, -2};  // -1, 0, 1
  return kNear[priority + 1];
}

}  // namespace orbel
