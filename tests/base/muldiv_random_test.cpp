/*
 * Checks MulDiv's rounding and its error results, the process-wide generator's replay and bounds,
 * and that a privately seeded generator leaves the process stream alone.
 */
#include <gtest/gtest.h>

#include "base/muldiv.h"
#include "base/random.h"

namespace orbel {
namespace {

TEST(MulDiv, RoundsHalvesAwayFromZeroAndHandlesZeroDivisor) {
  struct Case {
    int32_t a, b, c, want;
  };
  // Halves round away from zero: 5*1/2 = 2.5 gives 3 and -2.5 gives -3. A divisor of 0 gives -1.
  // The product is held wider than 32 bits, since 2147483647*2/2 comes back exact.
  const Case cases[] = {
      {1920, 25, 100, 480},
      {5, 1, 2, 3},
      {-5, 1, 2, -3},
      {5, -1, 2, -3},
      {-5, -1, -2, -3},
      {7, 1, 3, 2},
      {8, 1, 3, 3},
      {1, 1, 0, -1},
      {0, 5, 7, 0},
      {1079, 1, 2, 540},
      {2147483647, 2, 2, 2147483647},
      {2147483647, 2, 1, -1},  // quotient outside 32 bits
  };
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
}

TEST(ProcessRandom, SeedReplaysAndRespectsBounds) {
  ProcessRandom::Seed(1234);
  int32_t first[8];
  for (auto& v : first) v = Random(10);
  ProcessRandom::Seed(1234);
  for (int32_t v : first) EXPECT_EQ(Random(10), v);
  // A bound of zero or below gives 0 rather than failing.
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-3), 0);
  bool seen[7] = {};
  for (int i = 0; i < 2000; ++i) {
    const int32_t v = Random(7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
    seen[v] = true;
  }
  for (bool s : seen) EXPECT_TRUE(s);
}

// A seeded generator replays the process's sequence for the same seed and
// leaves the process's stream where it was.
TEST(SeededRandom, ReplaysTheProcessSequenceWithoutMovingIt) {
  ProcessRandom::Seed(99);
  int32_t process[20];
  for (auto& v : process) v = Random(1000);
  ProcessRandom::Seed(7);
  SeededRandom own(99);
  for (int32_t v : process) EXPECT_EQ(own.Below(1000), v);
  // The process state still equals the last seed, 7, after 20 draws from the private generator.
  EXPECT_EQ(ProcessRandom::State(), 7u);
}

}  // namespace
}  // namespace orbel
