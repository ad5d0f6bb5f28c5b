// TTimer: fires from the user-interface thread's message processing while
// enabled with an interval and a handler, and not otherwise.
#include "components/timer.h"

#include <gtest/gtest.h>

#include "platform/ticks.h"
#include "support/pump_until.h"
#include "support/virtual_pump.h"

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

// The clock jumps (a machine waking after hours of sleep, the 32-bit
// counter passing its wrap on the way): every running timer fires once for
// all the periods it missed, not once per period, and then keeps its
// interval from the jump on. Also when a handler processes messages
// itself, as a transition run on the user-interface thread does, while
// another timer is due as well.
TEST(Timer, AJumpOfTheClockFiresEachTimerOnceThenKeepsItsInterval) {
  struct Case {
    uint32_t clockStart;
    uint32_t jump;
  };
  constexpr uint32_t kHours3 = 3 * 3600 * 1000, kDays30 = 30u * 24 * 3600 * 1000;
  const Case cases[] = {
      {.clockStart = 1000, .jump = kHours3},
      {.clockStart = UINT32_MAX - 500, .jump = kHours3},
      {.clockStart = 1000, .jump = kDays30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.clockStart) + " + " + std::to_string(c.jump));
    // A clock that moves only when the test moves it.
    VirtualPump clock(c.clockStart, 0);
    int pumping = 0, plain = 0, slow = 0;
    TTimer pumpingTimer, plainTimer, slowTimer;
    pumpingTimer.SetInterval(1000);
    pumpingTimer.SetOnTimer([&](TTimer*) {
      ++pumping;
      ProcessMessages();
    });
    plainTimer.SetInterval(1000);
    plainTimer.SetOnTimer([&](TTimer*) { ++plain; });
    slowTimer.SetInterval(2000);
    slowTimer.SetOnTimer([&](TTimer*) { ++slow; });
    auto fired = [&] {
      ProcessMessages();
      ProcessMessages();
      const std::vector<int> counts{pumping, plain, slow};
      pumping = plain = slow = 0;
      return counts;
    };

    clock.ticks.Advance(c.jump);
    EXPECT_EQ(fired(), (std::vector<int>{1, 1, 1})) << "the jump";
    clock.ticks.Advance(999);
    EXPECT_EQ(fired(), (std::vector<int>{0, 0, 0})) << "999 ms later";
    clock.ticks.Advance(1);
    EXPECT_EQ(fired(), (std::vector<int>{1, 1, 0})) << "1000 ms later";
    clock.ticks.Advance(1000);
    EXPECT_EQ(fired(), (std::vector<int>{1, 1, 1})) << "2000 ms later";
  }
}

}  // namespace
}  // namespace orbel::testing
