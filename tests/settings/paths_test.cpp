// Path string functions and the wildcard rule of folder listings.
#include "settings/paths.h"

#include <gtest/gtest.h>

#include "base/wildcard.h"
#include "platform/file_system.h"

namespace orbel {
namespace {

TEST(Paths, FileNamePieces) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* base;
  };
  // The folder part ends at the last separator or at a drive colon, as "C:Sunset.scr" shows. The
  // base-name cut is case-sensitive, so in "a.SCR.b.scr" the ".SCR" does not match and the base is
  // "a.SCR.b". ".hidden" has an empty base because its extension starts at the first character.
  const Case cases[] = {
      {"C:\\Savers\\Sunset.scr", "C:\\Savers\\", "Sunset.scr", "Sunset"},
      // The base name is cut at the first occurrence of the extension text.
      {"C:\\Savers\\a.scr.b.scr", "C:\\Savers\\", "a.scr.b.scr", "a"},
      {"C:\\Savers\\a.SCR.b.scr", "C:\\Savers\\", "a.SCR.b.scr", "a.SCR.b"},
      {"C:\\x.y\\noext", "C:\\x.y\\", "noext", "noext"},
      {"C:Sunset.scr", "C:", "Sunset.scr", "Sunset"},
      {"Sunset Beach", "", "Sunset Beach", "Sunset Beach"},
      {"C:\\Photos\\", "C:\\Photos\\", "", ""},
      {"D:\\.hidden", "D:\\", ".hidden", ""},
      {"", "", "", ""},
      // Native paths on Linux.
      {"/opt/savers/My Saver.scr", "/opt/savers/", "My Saver.scr", "My Saver"},
      {"/opt/sav.ers/noext", "/opt/sav.ers/", "noext", "noext"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFilePath(c.path), c.folder);
    EXPECT_EQ(ExtractFileName(c.path), c.name);
    EXPECT_EQ(FileBaseName(c.path), c.base);
  }
}

TEST(Paths, TextOrderIgnoresCaseThenBytes) {
  EXPECT_TRUE(SameTextNoCase("C:\\Photos\\A.JPG", "c:\\photos\\a.jpg"));
  EXPECT_FALSE(SameTextNoCase("a.jpg", "a.jpeg"));
  EXPECT_TRUE(LessTextNoCase("a.jpg", "B.jpg"));
  // "b" and "B1" agree without case up to the shorter name, so the shorter one comes first.
  EXPECT_TRUE(LessTextNoCase("b", "B1"));
  EXPECT_FALSE(LessTextNoCase("B.jpg", "a.jpg"));
  // Names that differ only in case still get a strict order.
  EXPECT_NE(LessTextNoCase("A", "a"), LessTextNoCase("a", "A"));
}

// Matching ignores case and must cover the whole name. "*" may match nothing (".jpg", ""), "?"
// matches exactly one character, and "a.jpg.txt" fails "*.jpg" because the mask has to reach the
// end of the name.
TEST(Paths, MaskMatching) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  };
  const Case cases[] = {
      {"a.jpg", "*.jpg", true},
      {"A.JPG", "*.jpg", true},
      {"a.jpeg", "*.jpg", false},
      {"a.jpg.txt", "*.jpg", false},
      {".jpg", "*.jpg", true},
      {"x.url", "*.url", true},
      {"ab", "a?", true},
      {"a", "a?", false},
      {"abc", "*", true},
      {"", "*", true},
      {"aXbYc", "a*b*c", true},
      {"aXbY", "a*b*c", false},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
  };
  // The last case sets a long run of "a" against many stars and a final "c" that never appears. A
  // matcher that retries every star placement needs a great many steps for it, and it must still
  // answer false.
  for (const Case& c : cases)
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

}  // namespace
}  // namespace orbel
