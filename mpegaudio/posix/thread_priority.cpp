// The playing thread's priority as a nice value of the thread, by the map
// the show's worker threads use too (base/thread_nice.h). Lowering always
// works; raising needs privileges, and without them setpriority fails
// (EACCES) and leaves the thread as it is, so the sound plays on at the
// priority it had. That includes going back to normal after a lowering,
// which the system counts as a raise.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "base/thread_nice.h"
#include "mpegaudio/backend.h"

namespace mpegaudio {

void ApplyThreadPriority(int32_t priority) {
  const auto tid = static_cast<id_t>(syscall(SYS_gettid));
  (void)setpriority(PRIO_PROCESS, tid, orbel::ThreadNiceValue(priority));
}

}  // namespace mpegaudio
