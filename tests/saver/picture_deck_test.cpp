// The no-repeat deck and the file that keeps it: rounds over many seeds
// and list lengths, replay of a kept deal, lists that changed, and state
// files that are missing, damaged, unreadable or read-only.
#include "saver/picture_deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/random.h"
#include "saver/deal_file.h"
#include "support/memory_file_system.h"

namespace orbel::testing {
namespace {

constexpr char kDealFile[] = "C:\\Users\\me\\AppData\\Local\\ImageSaver\\Show.deal";

TItemList Pictures(int count) {
  TItemList list;
  for (int i = 0; i < count; ++i) list.push_back("C:\\Photos\\p" + std::to_string(i) + ".jpg");
  return list;
}

TRandomDraw Draw() {
  return [](int32_t bound) { return Random(bound); };
}

// Every round is the whole list once, the first of a round is never the
// last of the one before, and rounds come in orders of their own.
TEST(PictureDeck, RoundsDealEveryPictureOnceWithoutARepeatAcrossRounds) {
  for (const int count : {1, 2, 3, 7, 50}) {
    for (const uint32_t seed : {1u, 42u, 9999u, 123456789u}) {
      SCOPED_TRACE(::testing::Message() << count << " pictures, seed " << seed);
      ProcessRandom::Seed(seed);
      const TItemList list = Pictures(count);
      TPictureDeck deck(list, std::nullopt);
      std::set<std::vector<int32_t>> orders;
      int32_t last = -1;
      for (int round = 0; round < 6; ++round) {
        std::vector<int32_t> order;
        for (int i = 0; i < count; ++i) order.push_back(deck.Next(Draw()));
        if (count >= 2) {
          ASSERT_NE(order.front(), last) << "round " << round;
        }
        last = order.back();
        std::vector<int32_t> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < count; ++i) {
          ASSERT_EQ(sorted[static_cast<size_t>(i)], i);
        }
        orders.insert(order);
      }
      // Three pictures have four orders that may follow a given one; seven
      // and more practically never repeat one in six rounds.
      if (count >= 7) {
        EXPECT_EQ(orders.size(), 6u);
      }
      if (count == 3) {
        EXPECT_GE(orders.size(), 2u);
      }
    }
  }
}

// The avoided picture is moved off the front to every other place alike, so
// a round's first picture is spread over all the others.
TEST(PictureDeck, AvoidedFirstPictureLeavesTheOthersEquallyLikely) {
  TDeal deal{.Count = 4, .Avoid = 2};
  int firsts[4] = {};
  for (int32_t seed = 0; seed < 4000; ++seed) {
    deal.Seed = seed;
    ++firsts[DealOrder(deal).front()];
  }
  EXPECT_EQ(firsts[2], 0);
  for (const int i : {0, 1, 3}) EXPECT_NEAR(firsts[i], 4000 / 3, 120) << "picture " << i;
}

// A deal kept after any picture goes on exactly where an uninterrupted deck
// would: the same pictures in the same order, round changes included.
TEST(PictureDeck, KeptDealGoesOnWhereItStopped) {
  const TItemList list = Pictures(5);
  for (const int stopAfter : {0, 1, 4, 5, 6, 12}) {
    SCOPED_TRACE(::testing::Message() << "stopped after " << stopAfter);
    ProcessRandom::Seed(777);
    TPictureDeck straight(list, std::nullopt);
    std::vector<int32_t> want;
    for (int i = 0; i < 20; ++i) want.push_back(straight.Next(Draw()));

    ProcessRandom::Seed(777);
    MemoryFileSystem files;
    std::vector<int32_t> got;
    {
      TPictureDeck first(list, std::nullopt);
      for (int i = 0; i < stopAfter; ++i) got.push_back(first.Next(Draw()));
      if (stopAfter > 0) {
        ASSERT_TRUE(SaveDeal(files, kDealFile, first.Deal()));
      }
    }
    const Result<TDeal> kept = LoadDeal(files, kDealFile, list);
    ASSERT_EQ(kept.Ok(), stopAfter > 0);
    TPictureDeck second(list, kept ? std::optional<TDeal>(*kept) : std::nullopt);
    while (got.size() < want.size()) got.push_back(second.Next(Draw()));
    EXPECT_EQ(got, want);
  }
}

// A deal is used for the list it was made for only; the same paths in
// another letter case are the same list.
TEST(PictureDeck, ChangedListIsDealtAnew) {
  const TItemList list = Pictures(4);
  ProcessRandom::Seed(5);
  TPictureDeck deck(list, std::nullopt);
  for (int i = 0; i < 2; ++i) (void)deck.Next(Draw());
  const TDeal kept = deck.Deal();

  TItemList upper = list;
  for (std::string& p : upper) std::transform(p.begin(), p.end(), p.begin(), ::toupper);
  EXPECT_TRUE(DealFits(kept, upper));

  struct Case {
    const char* label;
    TItemList list;
  };
  TItemList reordered = list;
  std::swap(reordered[0], reordered[3]);
  TItemList renamed = list;
  renamed[1] = "C:\\Photos\\other.jpg";
  const Case cases[] = {
      {"one more", Pictures(5)},
      {"one fewer", Pictures(3)},
      {"reordered", reordered},
      {"renamed", renamed},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(DealFits(kept, c.list));
    // The deck starts a round of its own: every picture of the new list once.
    TPictureDeck fresh(c.list, kept);
    std::set<int32_t> seen;
    for (size_t i = 0; i < c.list.size(); ++i) seen.insert(fresh.Next(Draw()));
    EXPECT_EQ(seen.size(), c.list.size());
    if (c.list.empty()) {
      EXPECT_EQ(fresh.Next(Draw()), -1);
    }
  }
}

TEST(DealFile, RoundTripAndDamagedFilesFailCleanly) {
  const TDeal deal{
      .List = 0xfedcba9876543210ull, .Count = 9, .Seed = 12345, .Avoid = 8, .Position = 9};
  EXPECT_EQ(ParseDeal(SerializeDeal(deal)), deal);

  const std::string good = SerializeDeal(deal);
  const auto without = [&](const std::string& key) {
    std::string s = good;
    const size_t at = s.find(key + "=");
    s.erase(at, s.find('\n', at) + 1 - at);
    return s;
  };
  const auto with = [&](const std::string& key, const std::string& value) {
    std::string s = without(key);
    return s + key + "=" + value + "\n";
  };
  const std::string damaged[] = {
      "",
      "garbage\x01\x02\xff",
      "[Other]\nList=1\nCount=1\nSeed=1\nAvoid=-1\nPosition=0\n",
      good.substr(0, good.size() / 2),
      without("List"),
      with("List", "xyz"),
      with("List", "1234567890abcdef0"),
      with("Count", "0"),
      with("Count", "-3"),
      with("Seed", "-1"),
      with("Seed", "2147483647"),
      with("Avoid", "-2"),
      with("Avoid", "9"),
      with("Position", "10"),
      with("Position", "one"),
      without("Position"),
  };
  for (const std::string& bytes : damaged) EXPECT_FALSE(ParseDeal(bytes)) << bytes;
}

TEST(DealFile, MissingUnreadableForeignOrUnwritableFilesAreNotUsed) {
  const TItemList list = Pictures(3);
  TDeal deal{.List = HashPictureList(list), .Count = 3, .Seed = 1, .Avoid = -1, .Position = 1};
  MemoryFileSystem files;
  EXPECT_FALSE(LoadDeal(files, kDealFile, list));  // missing
  EXPECT_FALSE(LoadDeal(files, "", list));         // no state folder
  EXPECT_FALSE(SaveDeal(files, "", deal));

  // The folder is made on the first save.
  ASSERT_TRUE(SaveDeal(files, kDealFile, deal));
  EXPECT_EQ(LoadDeal(files, kDealFile, list), deal);
  EXPECT_FALSE(LoadDeal(files, kDealFile, Pictures(4)));

  // Too large to be ours, or unreadable.
  files.AddFile(kDealFile, SerializeDeal(deal) + std::string(8192, ';'));
  EXPECT_FALSE(LoadDeal(files, kDealFile, list));
  files.AddFile(kDealFile, SerializeDeal(deal));
  files.unreadable.insert(kDealFile);
  EXPECT_FALSE(LoadDeal(files, kDealFile, list));
  files.unreadable.clear();

  // A read-only file is left whole.
  files.readOnly.insert(kDealFile);
  TDeal moved = deal;
  moved.Position = 2;
  EXPECT_FALSE(SaveDeal(files, kDealFile, moved));
  EXPECT_EQ(LoadDeal(files, kDealFile, list), deal);

  // No folder can be made for it.
  MemoryFileSystem locked;
  locked.foldersLocked = true;
  EXPECT_FALSE(SaveDeal(locked, kDealFile, deal));
  EXPECT_EQ(locked.Bytes(kDealFile), "<missing>");
}

}  // namespace
}  // namespace orbel::testing
