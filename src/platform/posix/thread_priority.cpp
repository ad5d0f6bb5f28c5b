// Thread priorities on Linux: a thread's nice value. Lowering it is always
// allowed; raising it needs privileges the saver does not ask for, so a
// refused raise leaves the thread at normal priority.
#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orbel::platform {

void ApplyThreadPriority(int32_t os) {
  if (os == 0) return;
  // Nice values run the other way: -15 (idle) becomes 19, 15 becomes -20.
  const int nice = os < 0 ? (os <= -15 ? 19 : -os * 5) : (os >= 15 ? -20 : -os * 5);
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), nice);
}

}  // namespace orbel::platform
