// Thread priorities on Linux: a thread's nice value, by the map the MPEG
// audio library's playing thread uses too (base/thread_nice.h). A worker
// starts with its creator's nice value, so normal needs no call. Raising
// needs privileges the saver does not ask for: without them setpriority
// fails (EACCES) and changes nothing, so a refused raise leaves the thread
// at normal priority.
#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "base/thread_nice.h"

namespace orbel::platform {

void ApplyThreadPriority(int32_t os) {
  if (os == 0) return;
  // PRIO_PROCESS with a thread id sets that one thread on Linux.
  (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), ThreadNiceValue(os));
}

}  // namespace orbel::platform
