// TTimer: fires from the user-interface thread's message processing while
// enabled with an interval and a handler, and not otherwise.
#include "components/timer.h"

#include <gtest/gtest.h>

#include "platform/ticks.h"
#include "support/pump_until.h"

namespace orbel::testing {
namespace {

// Processes messages for ms milliseconds of real time.
void PumpFor(uint32_t ms) {
  const uint32_t t0 = platform::GetTickCount();
  while (platform::GetTickCount() - t0 < ms) {
    WaitForMessage(ms);
    ProcessMessages();
  }
}

TEST(Timer, FiresRepeatedlyOnTheUserInterfaceThread) {
  TTimer timer;
  timer.SetInterval(5);
  int fired = 0;
  timer.SetOnTimer([&](TTimer* t) {
    EXPECT_EQ(t, &timer);
    EXPECT_TRUE(InMainThread());
    ++fired;
  });
  EXPECT_TRUE(PumpUntil([&] {
    WaitForMessage(50);
    return fired >= 3;
  }));
}

TEST(Timer, StaysSilentWithoutIntervalHandlerOrEnabled) {
  int fired = 0;
  auto count = [&](TTimer*) { ++fired; };
  TTimer disabled, noInterval, noHandler;
  disabled.SetInterval(1);
  disabled.SetEnabled(false);
  disabled.SetOnTimer(count);
  noInterval.SetInterval(0);
  noInterval.SetOnTimer(count);
  noHandler.SetInterval(1);
  PumpFor(30);
  EXPECT_EQ(fired, 0);
}

TEST(Timer, AHandlerCanStopItsTimerOrDestroyAnother) {
  auto other = std::make_unique<TTimer>();
  int otherFired = 0;
  other->SetInterval(1);
  other->SetOnTimer([&](TTimer*) { ++otherFired; });
  TTimer timer;
  timer.SetInterval(1);
  int fired = 0, otherFiredBefore = -1;
  timer.SetOnTimer([&](TTimer* t) {
    ++fired;
    t->SetEnabled(false);
    otherFiredBefore = otherFired;  // it may have come first, any number of times
    other.reset();
  });
  PumpFor(30);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(otherFired, otherFiredBefore);  // nothing once destroyed
}

}  // namespace
}  // namespace orbel::testing
