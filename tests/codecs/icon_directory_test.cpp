// Which image of an icon file is shown: the largest by the image's own
// header, the deepest among equally large ones.
#include "codecs/icon_directory.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbel {
namespace {

struct Image {
  int32_t width, height;  // as the image's own header says
  uint16_t bits;
  uint8_t dirWidth;  // what the directory claims (often wrong)
};

void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// An icon file whose images are bare 40-byte bitmap headers (enough to
// judge; the pixels do not matter here).
std::vector<uint8_t> IconFile(const std::vector<Image>& images) {
  std::vector<uint8_t> f(6 + 16 * images.size(), 0);
  f[2] = 1;
  f[4] = static_cast<uint8_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const size_t e = 6 + 16 * i, at = f.size();
    f[e] = images[i].dirWidth;
    Put32(f, e + 8, 40);
    Put32(f, e + 12, static_cast<uint32_t>(at));
    f.resize(at + 40, 0);
    Put32(f, at, 40);
    Put32(f, at + 4, static_cast<uint32_t>(images[i].width));
    Put32(f, at + 8, static_cast<uint32_t>(images[i].height * 2));  // colour + mask rows
    f[at + 12] = 1;
    f[at + 14] = static_cast<uint8_t>(images[i].bits);
  }
  return f;
}

TEST(IconDirectory, ChoosesTheLargestThenTheDeepestImage) {
  struct Case {
    const char* what;
    std::vector<Image> images;
    size_t expected;
  };
  const Case cases[] = {
      {"larger last", {{16, 16, 32, 16}, {32, 32, 8, 32}}, 1},
      {"larger first", {{48, 48, 4, 48}, {32, 32, 32, 32}}, 0},
      {"equal size, deeper wins", {{32, 32, 8, 32}, {32, 32, 32, 32}, {32, 32, 4, 32}}, 1},
      {"equal size and depth: the first", {{32, 32, 8, 32}, {32, 32, 8, 32}}, 0},
      {"the directory lies about the size", {{16, 16, 8, 0}, {24, 24, 8, 8}}, 1},
  };
  for (const Case& c : cases) {
    const auto e = ChooseIconEntry(IconFile(c.images));
    ASSERT_TRUE(e) << c.what;
    EXPECT_EQ(e->Index, c.expected) << c.what;
    EXPECT_FALSE(e->Png) << c.what;
  }
}

TEST(IconDirectory, RefusesWhatIsNoIcon) {
  std::vector<uint8_t> unreadable = IconFile({{16, 16, 8, 16}});
  Put32(unreadable, 6 + 12, 1000);  // the only image lies past the end
  std::vector<uint8_t> cursor = IconFile({{16, 16, 8, 16}});
  cursor[2] = 2;
  std::vector<uint8_t> cut = IconFile({{16, 16, 8, 16}});
  cut.resize(20);  // the directory entry cut short
  const std::vector<uint8_t> cases[] = {{}, {0, 0, 1, 0, 0, 0}, unreadable, cursor, cut};
  for (const auto& bytes : cases) EXPECT_FALSE(ChooseIconEntry(bytes)) << bytes.size() << " bytes";
}

}  // namespace
}  // namespace orbel
