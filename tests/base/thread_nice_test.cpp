// ThreadNiceValue: the one priority-to-nice map of the show's workers and
// the music's playing thread.
#include "base/thread_nice.h"

#include <gtest/gtest.h>

#include <set>

namespace orbel {
namespace {

TEST(ThreadNiceValue, KeepsTheOrderAndNormalNeedsNoChange) {
  EXPECT_EQ(ThreadNiceValue(0), 0);
  // Over the whole scale a higher priority never gets a higher nice value,
  // every value is one the system takes, and below normal never asks for a
  // raise (the one direction that needs privileges).
  for (int32_t p = -15; p < 15; ++p) {
    SCOPED_TRACE(p);
    EXPECT_GE(ThreadNiceValue(p), ThreadNiceValue(p + 1));
    EXPECT_GE(ThreadNiceValue(p), -20);
    EXPECT_LE(ThreadNiceValue(p), 19);
    if (p < 0) {
      EXPECT_GE(ThreadNiceValue(p), 0);
    }
  }
  // Beyond the scale the ends hold.
  EXPECT_EQ(ThreadNiceValue(-1000), ThreadNiceValue(-15));
  EXPECT_EQ(ThreadNiceValue(1000), ThreadNiceValue(15));
}

TEST(ThreadNiceValue, EveryNamedPriorityIsItsOwnAndTheRestTakeTheNearest) {
  std::set<int> values;
  for (const int32_t p : {-15, -2, -1, 0, 1, 2, 15}) values.insert(ThreadNiceValue(p));
  EXPECT_EQ(values.size(), 7u);
  for (int32_t p = 3; p < 15; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(ThreadNiceValue(-p), ThreadNiceValue(-2));
    EXPECT_EQ(ThreadNiceValue(p), ThreadNiceValue(2));
  }
}

}  // namespace
}  // namespace orbel
