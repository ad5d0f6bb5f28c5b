// Faults while the show runs, and what the show does about them: a picture
// that is missing or does not load keeps the previous picture on the screen
// for that turn, and the show goes on to the next one; nothing stops it.
//
// Three solid pictures (red, green, blue) in a folder, shown in list order.
// Each fault strikes after the first picture (red) is on the screen; the
// table gives what the next four turns show.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "codecs/bmp_io.h"
#include "hardening/show_fixture.h"

namespace orbel::testing {
namespace {

constexpr char kFolder[] = "C:\\Savers\\Pics\\";
constexpr TColor kRed = 0x000000FF, kGreen = 0x0000FF00, kBlue = 0x00FF0000, kWhite = 0x00FFFFFF;

std::string Solid(TColor color) {
  Bitmap b(8, 6);
  b.Fill(Bgr::FromColor(color));
  const std::vector<uint8_t> bytes = EncodeBmp24(b);
  return {bytes.begin(), bytes.end()};
}

std::string DamagedFile(const std::string& name) {
  std::ifstream in(std::string(ORBEL_TEST_DATA_DIR) + "/damaged/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void ListThree(HardShow& show) {
  const TColor colors[] = {kRed, kGreen, kBlue};
  for (int i = 0; i < 3; ++i) {
    const std::string path = kFolder + std::string(1, static_cast<char>('a' + i)) + ".bmp";
    show.files.AddFile(path, Solid(colors[i]));
    show.setting.Pictures.push_back(path);
  }
}

TEST(ShowFaults, ShowGoesOn) {
  const std::string b = std::string(kFolder) + "b.bmp";
  struct Case {
    const char* label;
    std::function<void(MemoryFileSystem&)> fault;
    std::vector<TColor> next;  // shown by the four turns after the fault
  };
  const Case cases[] = {
      {"picture deleted", [&](MemoryFileSystem& f) { f.RemoveFile(b); }, {kRed, kBlue, kRed, kRed}},
      {"picture replaced by garbage",
       [&](MemoryFileSystem& f) { f.AddFile(b, "BM\x36\x00 not a picture at all"); },
       {kRed, kBlue, kRed, kRed}},
      {"picture emptied",
       [&](MemoryFileSystem& f) { f.AddFile(b, ""); },
       {kRed, kBlue, kRed, kRed}},
      {"picture replaced by one of 30,000 x 30,000",
       [&](MemoryFileSystem& f) { f.AddFile(b, DamagedFile("huge_30000.bmp")); },
       {kRed, kBlue, kRed, kRed}},
      {"picture replaced by a good one",
       [&](MemoryFileSystem& f) { f.AddFile(b, Solid(kWhite)); },
       {kWhite, kBlue, kRed, kWhite}},
      {"whole picture folder gone",
       [](MemoryFileSystem& f) { f.RemoveFolder(kFolder); },
       {kRed, kRed, kRed, kRed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    HardShow show;
    show.setting.RandomImage = false;
    ListThree(show);
    show.Start();
    ASSERT_TRUE(show.Cycle());
    ASSERT_EQ(show.Shown(), kRed);
    c.fault(show.files);
    std::vector<TColor> shown;
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(show.Cycle());
      shown.push_back(show.Shown());
      EXPECT_TRUE(show.runner->Timer().Enabled()) << "turn " << i << ": the show stopped";
    }
    EXPECT_EQ(shown, c.next);
  }
}

// The folder comes back (a network drive that was away): the show picks up
// where the list stands.
TEST(ShowFaults, FolderBackAfterItWasGone) {
  HardShow show;
  show.setting.RandomImage = false;
  ListThree(show);
  show.Start();
  ASSERT_TRUE(show.Cycle());
  show.files.RemoveFolder(kFolder);
  ASSERT_TRUE(show.Cycle());
  ASSERT_TRUE(show.Cycle());
  EXPECT_EQ(show.Shown(), kRed);
  show.files.AddFile(std::string(kFolder) + "a.bmp", Solid(kRed));
  show.files.AddFile(std::string(kFolder) + "b.bmp", Solid(kGreen));
  ASSERT_TRUE(show.Cycle());
  EXPECT_EQ(show.Shown(), kRed) << "the list's turn was at a.bmp";
  ASSERT_TRUE(show.Cycle());
  EXPECT_EQ(show.Shown(), kGreen);
}

// A list of 10,000 entries (the three pictures over and over): in list
// order the turns follow it; at random every choice is a valid entry,
// never the same entry twice in a row (a later repeat may come, as every
// choice is drawn afresh).
TEST(ShowFaults, TenThousandEntries) {
  for (const bool random : {false, true}) {
    SCOPED_TRACE(random ? "random" : "in order");
    HardShow show;
    ListThree(show);
    TItemList& list = show.setting.Pictures;
    while (list.size() < 10000) list.push_back(list[list.size() % 3]);
    show.setting.RandomImage = random;
    show.Start();
    const TColor colors[] = {kRed, kGreen, kBlue};
    std::set<int32_t> seen;
    int32_t previous = -1;
    for (int i = 0; i < 30; ++i) {
      ASSERT_TRUE(show.Cycle());
      const int32_t index = show.runner->PictureIndex();
      ASSERT_GE(index, 0);
      ASSERT_LT(index, 10000);
      if (!random) {
        EXPECT_EQ(index, i);
      }
      EXPECT_NE(index, previous);
      EXPECT_EQ(show.Shown(), colors[index % 3]);
      previous = index;
      seen.insert(index);
    }
    EXPECT_GT(seen.size(), 20u) << "choices spread over the list";
  }
}

}  // namespace
}  // namespace orbel::testing
