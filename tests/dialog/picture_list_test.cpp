// The "Pictures" page's list: which key a chosen folder or file becomes,
// and what OK writes into [Pictures] of a settings file in memory.
#include "dialog/picture_list.h"

#include <gtest/gtest.h>

#include "dialog/config_form.h"
#include "support/memory_file_system.h"

namespace orbel {
namespace {

using testing::MapRegistry;
using testing::MapShellNames;
using testing::MemoryFileSystem;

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

struct PicturesPageTest : ::testing::Test {
  static constexpr const char* kExe = "/home/u/Sunset/Sunset.scr";
  static constexpr const char* kIni = "/home/u/Sunset/Sunset.002";
  MemoryFileSystem fs;
  MapRegistry registry;
  MapShellNames shell;
  TSaverSetting setting;
  TSettingsStore store{fs, registry, shell, setting};
  TDistributeConfigModel form{setting, store};

  // The file's text from "[Pictures]" up to the next section (or its end).
  std::string PicturesSection() const {
    const std::string text = fs.Bytes(kIni);
    const size_t at = text.find("[Pictures]");
    if (at == std::string::npos) return "";
    const size_t next = text.find('[', at + 1);
    return text.substr(at, next == std::string::npos ? std::string::npos : next - at);
  }

  void Show(const std::string& file) {
    registry.present = false;
    fs.AddFile(kIni, file);
    store.LocateSettings(kExe);
    store.ReadSettings();
    form.FormShow();
  }
};

TEST_F(PicturesPageTest, OkWritesTheListInTheSameWrite) {
  Show(
      "[Set]\r\nImageInterval=7\r\n[Pictures]\r\n; the coast\r\nbeach.jpg=1\r\nold.jpg=0\r\n"
      "gone.jpg=1\r\nsunset.jpg=1\r\n[captions]\r\nbeach.jpg=The beach\r\n");
  ASSERT_EQ(form.Pictures.Rows().size(), 4u);
  EXPECT_EQ(form.Pictures.Rows()[0].Shown, "beach.jpg");
  EXPECT_TRUE(form.Pictures.Rows()[0].Enabled);
  EXPECT_FALSE(form.Pictures.Rows()[1].Enabled);

  form.Pictures.Remove(2);   // gone.jpg
  form.Pictures.Remove(99);  // past the end: nothing
  ASSERT_TRUE(form.Pictures.AddFolder("/srv/photos"));
  ASSERT_TRUE(form.Pictures.AddFile("/home/u/Sunset/a=b.jpg"));
  form.IntervalEdit.SetValue(9);
  ASSERT_TRUE(form._BtnOKClick());
  // The kept items keep their lines and values (old.jpg stays off), the
  // comment stays, the new ones follow the last item; the interval went in
  // the same write.
  EXPECT_EQ(PicturesSection(),
            "[Pictures]\r\n; the coast\r\nbeach.jpg=1\r\nold.jpg=0\r\nsunset.jpg=1\r\n"
            "/srv/photos/=1\r\na**b.jpg=1\r\n");
  EXPECT_NE(fs.Bytes(kIni).find("ImageInterval=9\r\n"), std::string::npos);
  EXPECT_NE(fs.Bytes(kIni).find("[captions]\r\nbeach.jpg=The beach\r\n"), std::string::npos);
}

TEST_F(PicturesPageTest, ListUntouchedIsNotWritten) {
  // Duplicates and odd spacing stay exactly as they are when the page was
  // not used: OK writes no [Pictures] line.
  const std::string pictures = "[Pictures]\nbeach.jpg = 1\nBEACH.JPG=1\nx.jpg\n";
  Show("[Set]\nImageInterval=7\n" + pictures);
  form.IntervalEdit.SetValue(8);
  ASSERT_TRUE(form._BtnOKClick());
  EXPECT_EQ(PicturesSection(), pictures);
  EXPECT_NE(fs.Bytes(kIni).find("ImageInterval=8\n"), std::string::npos);
}

TEST_F(PicturesPageTest, AFileWithoutTheSectionGetsIt) {
  Show("[Set]\nImageInterval=7\n");
  EXPECT_TRUE(form.Pictures.Rows().empty());
  ASSERT_TRUE(form.Pictures.AddFile("/srv/photos/beach.jpg"));
  ASSERT_TRUE(form._BtnOKClick());
  EXPECT_EQ(PicturesSection(), "[Pictures]\n/srv/photos/beach.jpg=1\n");
}

}  // namespace
}  // namespace orbel
