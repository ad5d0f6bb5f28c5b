// The positions a whole transition walks through, forward and reverse.
#include "pictureshow/driver/step_rule.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

using Seq = std::vector<uint8_t>;

TEST(StepRule, SequencesForwardAndReverse) {
  struct Case {
    uint16_t step;
    bool reverse;
    Seq expected;
  } cases[] = {
      {30, false, {0, 30, 60, 90, 100}},
      {30, true, {100, 70, 40, 10, 0}},
      {100, false, {0, 100}},
      {100, true, {100, 0}},
      {50, false, {0, 50, 100}},
      {60, true, {100, 40, 0}},
      {0, false, {}},          // clamped to 1: 101 positions, checked below
      {250, false, {0, 100}},  // clamped to 100
  };
  for (const Case& c : cases) {
    const Seq got = ProgressSequence(c.step, c.reverse);
    // The zero-step case has an empty expected list, so its 101 positions are checked one by one
    // instead of compared with it.
    if (c.step == 0) {
      ASSERT_EQ(got.size(), 101u);
      // With the step clamped to 1, each position equals its own index: 0, 1, …, 100.
      for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], i);
      continue;
    }
    EXPECT_EQ(got, c.expected) << "step " << c.step << " reverse " << c.reverse;
  }
}

TEST(StepRule, StepFourTakesTwentyFiveSteps) {
  // 100 / Step rounded up, plus the start position.
  EXPECT_EQ(ProgressSequence(4, false).size(), 26u);
  // 100 / 3 is 33.3, rounded up to 34 steps, plus the start position, gives 35 positions; the last
  // one is clamped to 100.
  EXPECT_EQ(ProgressSequence(3, false).size(), 35u);
  // Going down 100, 97, …, 1, the final step is clamped so the sequence still ends at 0.
  EXPECT_EQ(ProgressSequence(3, true).back(), 0);
}

TEST(StepRule, NextProgressNeverLeavesRange) {
  EXPECT_EQ(NextProgress(99, 100, false), 100);
  EXPECT_EQ(NextProgress(100, 100, false), 100);
  // 5 - 30 would be below zero, so the result is held at 0.
  EXPECT_EQ(NextProgress(5, 30, true), 0);
  EXPECT_EQ(NextProgress(30, 30, true), 0);
  EXPECT_EQ(ClampProgress(150), 100);
  EXPECT_EQ(ClampStep(0), 1);
  EXPECT_EQ(ClampStep(250), 100);
}

}  // namespace
}  // namespace orbel
