// A thread priority applied on Linux: it lowers the calling thread alone,
// and a raise the process may not make is refused without harm.
#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "base/thread_nice.h"
#include "components/thread.h"
#include "platform/thread_priority.h"

namespace orbel {
namespace {

int OwnNice() {
  errno = 0;
  return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

TEST(ThreadPriority, LowersTheCallingThreadOnlyAndARefusedRaiseChangesNothing) {
  const int before = OwnNice();
  if (before >= ThreadNiceValue(-2)) GTEST_SKIP() << "the tests already run at nice " << before;
  int lowered = 0, afterRaise = 0;
  std::thread([&] {
    platform::ApplyThreadPriority(OsThreadPriority(tpLowest));
    lowered = OwnNice();
    platform::ApplyThreadPriority(OsThreadPriority(tpTimeCritical));
    afterRaise = OwnNice();
  }).join();
  EXPECT_EQ(lowered, ThreadNiceValue(-2));
  // Granted (privileged) the raise takes effect; refused, the thread keeps
  // its lowered value.
  EXPECT_TRUE(afterRaise == lowered || afterRaise == ThreadNiceValue(15)) << afterRaise;
  EXPECT_EQ(OwnNice(), before) << "the test's own thread was changed";
}

}  // namespace
}  // namespace orbel
#endif
