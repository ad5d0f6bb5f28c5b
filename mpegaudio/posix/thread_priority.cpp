// The playing thread's priority as a nice value of the thread. Lowering
// always works; raising above normal needs privileges and is otherwise
// left as it is.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "mpegaudio/backend.h"

namespace mpegaudio {

void ApplyThreadPriority(int32_t priority) {
  int nice = 0;
  if (priority <= -15)
    nice = 19;
  else if (priority <= -2)
    nice = 10;
  else if (priority == -1)
    nice = 5;
  else if (priority == 1)
    nice = -2;
  else if (priority == 2)
    nice = -5;
  else if (priority >= 15)
    nice = -10;
  const auto tid = static_cast<id_t>(syscall(SYS_gettid));
  (void)setpriority(PRIO_PROCESS, tid, nice);
}

}  // namespace mpegaudio
