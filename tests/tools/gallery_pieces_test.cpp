// The gallery's own pieces that the command-line test reaches only in
// part: styles shared out over forked processes (every style done exactly
// once, a failure or a process that dies reported, whatever the number of
// processes), and every style in exactly one family.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "gallery_families.h"
#include "parallel_styles.h"

namespace orbeltool {
namespace {

namespace fs = std::filesystem;

std::vector<orbel::TShowStyle> Styles(int first, int last) {
  std::vector<orbel::TShowStyle> styles;
  for (int s = first; s <= last; ++s) styles.push_back(static_cast<orbel::TShowStyle>(s));
  return styles;
}

// A fresh folder; the workers leave one file per style in it, since they
// run in other processes.
class ForEachStyleTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("gallery-pieces-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  orbel::Result<void> Mark(orbel::TShowStyle style) {
    std::ofstream(dir_ / std::to_string(style)) << getpid();
    return orbel::Success();
  }
  std::set<std::string> Marked() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    return names;
  }

  fs::path dir_;
};

TEST_P(ForEachStyleTest, DoesEveryStyleOnce) {
  int done = 0;
  const auto styles = Styles(1, 127);
  const orbel::Result<void> r = ForEachStyle(
      styles, GetParam(), [&](orbel::TShowStyle s) { return Mark(s); }, [&] { ++done; });
  ASSERT_TRUE(r) << r.Message();
  EXPECT_EQ(done, 127);
  EXPECT_EQ(Marked().size(), 127u);
}

TEST_P(ForEachStyleTest, ReportsTheFailureOfAStyle) {
  int done = 0;
  const orbel::Result<void> r = ForEachStyle(
      Styles(1, 20), GetParam(),
      [&](orbel::TShowStyle s) -> orbel::Result<void> {
        if (s == 7) return orbel::Error{"style 7:\nbroken"};
        return Mark(s);
      },
      [&] { ++done; });
  ASSERT_FALSE(r);
  EXPECT_NE(r.Message().find("style 7:"), std::string::npos) << r.Message();
  EXPECT_LT(done, 20);
  EXPECT_EQ(Marked().count("7"), 0u);
}

TEST_P(ForEachStyleTest, ReportsAnException) {
  const orbel::Result<void> r = ForEachStyle(
      Styles(1, 4), GetParam(),
      [&](orbel::TShowStyle s) -> orbel::Result<void> {
        if (s == 2) throw std::runtime_error("out of memory");
        return Mark(s);
      },
      [] {});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.Message(), "out of memory");
}

INSTANTIATE_TEST_SUITE_P(Processes, ForEachStyleTest, testing::Values(1, 2, 3));

TEST(ForEachStyle, AProcessThatDiesIsAFailure) {
  const orbel::Result<void> r = ForEachStyle(
      Styles(1, 6), 2,
      [](orbel::TShowStyle s) -> orbel::Result<void> {
        if (s == 3) _exit(9);  // ends without a word
        return orbel::Success();
      },
      [] {});
  ASSERT_FALSE(r);
  EXPECT_NE(r.Message().find("ended before"), std::string::npos) << r.Message();
}

TEST(StyleFamilies, EveryStyleHasOneAndNoFamilyIsEmpty) {
  std::vector<int> members(StyleFamilies().size());
  for (int s = 1; s <= 127; ++s) {
    const int f = FamilyIndexOf(static_cast<orbel::TShowStyle>(s));
    ASSERT_GE(f, 0) << "style " << s;
    ASSERT_LT(f, static_cast<int>(members.size())) << "style " << s;
    ++members[static_cast<size_t>(f)];
  }
  for (size_t f = 0; f < members.size(); ++f) EXPECT_GT(members[f], 0) << StyleFamilies()[f].Name;
  EXPECT_EQ(FamilyIndexOf(0), -1);
  EXPECT_EQ(FamilyIndexOf(128), -1);
}

}  // namespace
}  // namespace orbeltool
