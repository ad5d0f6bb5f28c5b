// The "Pictures" page's list: which key a chosen folder or file becomes.
// What OK writes of it is tested with the dialog (config_form_test.cpp).
#include "dialog/picture_list.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

TEST(PictureList, KeysOfChosenFoldersAndFiles) {
  struct Case {
    bool folder;
    const char* path;
    const char* key;  // nullptr: refused, nothing added
  };
  const Case cases[] = {
      {true, "/srv/photos", "/srv/photos/"},
      {true, "/srv/photos/", "/srv/photos/"},
      // A folder inside the saver's: absolute, since a relative folder
      // item depends on the folder the saver is started in.
      {true, "/home/u/Sunset/pics", "/home/u/Sunset/pics/"},
      // A file directly in the saver's folder: by name, found beside it.
      {false, "/home/u/Sunset/beach.jpg", "beach.jpg"},
      {false, "/home/u/Sunset/pics/beach.jpg", "/home/u/Sunset/pics/beach.jpg"},
      {false, "/srv/photos/a=b.jpg", "/srv/photos/a**b.jpg"},
      {false, "/home/u/Sunset/a=b.jpg", "a**b.jpg"},
      // Names that would read as a section header or a comment stay whole.
      {false, "/home/u/Sunset/[2020] trip.jpg", "/home/u/Sunset/[2020] trip.jpg"},
      {false, "/home/u/Sunset/;old.jpg", "/home/u/Sunset/;old.jpg"},
      {false, "/home/u/Sunset/ lead.jpg", "/home/u/Sunset/ lead.jpg"},
      {false, "beach.jpg", nullptr},
      {true, "", nullptr},
      {false, "/srv/a**b.jpg", nullptr},
      {false, "/srv/two\nlines.jpg", nullptr},
      {false, "/srv/trailing.jpg ", nullptr},
      {false, "/srv/photos/", nullptr},
      // Listed already (names match without regard to case, as keys do).
      {false, "/home/u/Sunset/OLD.JPG", nullptr},
      {true, "/srv/listed", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder ? "folder " : "file ") + c.path);
    TPictureList list;
    list.Load({{"old.jpg", true}, {"/srv/listed/", false}}, "/home/u/Sunset/");
    const Result<void> added = c.folder ? list.AddFolder(c.path) : list.AddFile(c.path);
    if (!c.key) {
      EXPECT_FALSE(added);
      EXPECT_EQ(list.Keys().size(), 2u);
      EXPECT_FALSE(list.Changed());
      continue;
    }
    ASSERT_TRUE(added) << added.Message();
    ASSERT_EQ(list.Keys().size(), 3u);
    EXPECT_EQ(list.Keys()[2], c.key);
    EXPECT_TRUE(list.Changed());
  }
}

}  // namespace
}  // namespace orbel
