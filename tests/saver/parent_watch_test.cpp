// The preview's parent check on a clock the test moves: once a second,
// once for a jump of hours (the machine slept), and one notice when the
// window is gone.
#include "saver/parent_watch.h"

#include <gtest/gtest.h>

#include "support/virtual_pump.h"

namespace orbel::testing {
namespace {

TEST(ParentWatch, AsksOnceASecondAndOnceForAJumpThenTellsTheEndOnce) {
  constexpr uint32_t kHours3 = 3 * 3600 * 1000;
  for (const uint32_t clockStart : {1000u, UINT32_MAX - 300}) {
    SCOPED_TRACE(clockStart);
    VirtualPump clock(clockStart, 0);
    bool exists = true;
    int asked = 0, gone = 0;
    TParentWatch watch(
        [&] {
          ++asked;
          return exists;
        },
        [&] { ++gone; });
    auto after = [&](uint32_t ms) {
      clock.ticks.Advance(ms);
      for (int i = 0; i < 3; ++i) ProcessMessages();
      const int n = asked;
      asked = 0;
      return n;
    };

    EXPECT_EQ(after(999), 0);
    EXPECT_EQ(after(1), 1);
    EXPECT_EQ(after(kHours3), 1) << "one check for the jump";
    EXPECT_EQ(after(999), 0);
    EXPECT_EQ(after(1), 1) << "then once a second again";
    exists = false;
    EXPECT_EQ(after(1000), 1);
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(watch.Watching());
    EXPECT_EQ(after(kHours3), 0) << "no more checks";
    EXPECT_EQ(gone, 1);
  }
}

}  // namespace
}  // namespace orbel::testing
