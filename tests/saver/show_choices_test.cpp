// The runner's choices as functions of a draw: the redraw bound of the
// random picture order, and the style choice, which must end (style 0)
// when no drawable style is enabled and otherwise give every enabled style
// its share.
#include "saver/show_choices.h"

#include <gtest/gtest.h>

#include <map>

#include "base/random.h"

namespace orbel {
namespace {

TEST(ShowChoices, RandomPictureRedrawsAtMost300Times) {
  struct Case {
    int32_t current, count, draw;
    int32_t index, draws;
  };
  const Case cases[] = {
      {.current = 1,
       .count = 2,
       .draw = 1,
       .index = 1,
       .draws = 1 + kMaxPictureRedraws},  // always the current one: give up, repeat it
      {.current = 0,
       .count = 1,
       .draw = 0,
       .index = 0,
       .draws = 1},  // one picture: no redraw at all
      {.current = -1,
       .count = 3,
       .draw = 0,
       .index = 0,
       .draws = 1},  // nothing shown yet: any index is fine
      {.current = 2, .count = 3, .draw = 1, .index = 1, .draws = 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "current " << c.current << " of " << c.count);
    int32_t draws = 0;
    const TRandomDraw fixed = [&](int32_t bound) {
      EXPECT_EQ(bound, c.count);
      ++draws;
      return c.draw;
    };
    EXPECT_EQ(NextRandomPicture(c.current, c.count, fixed), c.index);
    EXPECT_EQ(draws, c.draws);
  }
}

TEST(ShowChoices, StyleComesFromTheEnabledSetOrIsZero) {
  const TRandomDraw never = [](int32_t) -> int32_t {
    ADD_FAILURE() << "no draw expected";
    return 0;
  };
  TTransitionSet onlyZero;
  onlyZero.set(0);
  EXPECT_EQ(ChooseTransitionStyle(TTransitionSet{}, never), 0);
  EXPECT_EQ(ChooseTransitionStyle(onlyZero, never), 0) << "style 0 is never drawn";

  // Styles are drawn from 1 to 127 until an enabled one comes.
  std::vector<int32_t> draws = {0, 126, 41};
  size_t next = 0;
  TTransitionSet set42;
  set42.set(42);
  EXPECT_EQ(ChooseTransitionStyle(set42,
                                  [&](int32_t bound) {
                                    EXPECT_EQ(bound, 127);
                                    return draws.at(next++);
                                  }),
            42);
  EXPECT_EQ(next, 3u);

  // Every enabled style gets its share.
  TTransitionSet two;
  two.set(3).set(127);
  ProcessRandom::Seed(12345);
  std::map<int, int> seen;
  for (int i = 0; i < 2000; ++i) ++seen[ChooseTransitionStyle(two, Random)];
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_GT(seen[3], 800);
  EXPECT_GT(seen[127], 800);
}

}  // namespace
}  // namespace orbel
