// The headless pump as a loop that waits elsewhere uses it: woken for every
// call handed to it, told how long it may sleep until its next timer.
#include "platform/headless/headless_pump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/headless/virtual_ticks.h"

namespace orbel::platform {
namespace {

TEST(HeadlessPump, WakesItsLoopForEveryCallAndTellsTheNextTimer) {
  VirtualTicks ticks(1000, 0);
  HeadlessPump pump(ticks);
  std::atomic<int> wakes{0};
  pump.SetWake([&wakes] { ++wakes; });

  EXPECT_EQ(pump.MsUntilNextTimer(1000), 1000u) << "no timer: the longest wait";
  const uintptr_t slow = pump.StartTimer(500, [] {});
  pump.StartTimer(200, [] {});
  EXPECT_EQ(pump.MsUntilNextTimer(1000), 200u);
  ticks.Sleep(150);
  EXPECT_EQ(pump.MsUntilNextTimer(1000), 50u);
  ticks.Sleep(100);
  EXPECT_EQ(pump.MsUntilNextTimer(1000), 0u) << "due: no wait";
  pump.ProcessMessages();
  EXPECT_EQ(pump.MsUntilNextTimer(1000), 200u) << "the next period of the quick one";
  pump.StopTimer(slow);

  // A posted call and a sent one from a worker each wake the loop; the
  // sent one waits until the loop serves it.
  int ran = 0;
  std::thread worker([&] {
    pump.PostToMainThread([&ran] { ++ran; });
    pump.RunInMainThread([&ran] { ++ran; });
  });
  while (ran < 2) {
    pump.WaitForMessage(10);
    pump.ProcessMessages();
  }
  worker.join();
  EXPECT_EQ(wakes.load(), 2);
  pump.SetWake(nullptr);
  pump.PostToMainThread([] {});
  EXPECT_EQ(wakes.load(), 2);
}

}  // namespace
}  // namespace orbel::platform
