#include "app/sdl/front_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/saver_home.h"

namespace orbel {
namespace {

namespace fs = std::filesystem;

// A folder of its own per test, holding the given files.
class Folder {
 public:
  explicit Folder(const std::vector<std::string>& files) {
    static int made = 0;
    path_ = fs::temp_directory_path() /
            ("orbel-front-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    fs::remove_all(path_);
    fs::create_directories(path_);
    for (const std::string& f : files) {
      fs::create_directories((path_ / f).parent_path());
      std::ofstream(path_ / f) << "[Set]\n";
    }
  }
  ~Folder() { fs::remove_all(path_); }
  std::string Path(const std::string& name = "") const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

TEST(FrontOptions, PlaceFromArgumentsAndXScreenSaverWindow) {
  using P = TFrontPlace;
  struct Case {
    std::vector<std::string> args;
    const char* env;
    P place;
    uint64_t id;
  };
  const Case cases[] = {
      {{}, nullptr, P::kOwnWindow, 0},
      {{"-window"}, nullptr, P::kOwnWindow, 0},
      {{"-root"}, nullptr, P::kFullScreen, 0},
      {{"/s"}, nullptr, P::kFullScreen, 0},
      {{"-window-id", "0x50d"}, nullptr, P::kForeign, 0x50d},
      {{"-window-id", "1293"}, nullptr, P::kForeign, 1293},
      // Two dashes, as XScreenSaver's settings write its hacks' options.
      {{"--root"}, nullptr, P::kFullScreen, 0},
      {{"--window"}, nullptr, P::kOwnWindow, 0},
      {{"--window-id", "0x50d"}, nullptr, P::kForeign, 0x50d},
      // The last place given counts.
      {{"-window-id", "5", "-root"}, nullptr, P::kFullScreen, 0},
      // XScreenSaver's window: alone or with -root, not over an explicit
      // window of its own or another id.
      {{}, "0x2a", P::kForeign, 42},
      {{"-root"}, "0x2a", P::kForeign, 42},
      {{"--root"}, "0x2a", P::kForeign, 42},
      {{"-window"}, "0x2a", P::kOwnWindow, 0},
      {{"-window-id", "7"}, "0x2a", P::kForeign, 7},
      {{}, "", P::kOwnWindow, 0},
  };
  Folder folder({"Sunset.002", "beach.jpg"});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + " env " + (c.env ? c.env : "(none)"));
    Result<TFrontOptions> o = ParseFrontOptions(c.args, c.env, folder.Path(), std::nullopt);
    ASSERT_TRUE(o) << o.Message();
    EXPECT_EQ(o->Place, c.place);
    EXPECT_EQ(o->WindowId, c.id);
    EXPECT_EQ(o->SettingsFile, folder.Path("Sunset.002"));
  }
}

TEST(FrontOptions, SaverNamedOrFoundAlone) {
  Folder named({"A.002", "B.002"});
  Result<TFrontOptions> o = ParseFrontOptions({"--saver", named.Path("B.002"), "-root"}, nullptr,
                                              "/nonexistent", named.Path());
  ASSERT_TRUE(o) << o.Message();
  EXPECT_EQ(o->SettingsFile, named.Path("B.002"));
  EXPECT_TRUE(fs::path(o->SettingsFile).is_absolute());
}

// Without --saver: the current folder's one saver, else the one saver
// folder of the saver home (where a start by XScreenSaver, in the home
// folder, finds it).
TEST(FrontOptions, SaverFromCurrentFolderElseSaverHome) {
  Folder here({"Here.002", "beach.jpg"});
  Folder two({"A.002", "B.002"});
  Folder empty({"beach.jpg"});
  Folder home({"Sunset/Sunset.002", "Sunset/beach.jpg", "notes/readme.txt", "Loose.002"});
  Folder homeOfTwo({"Sunset/Sunset.002", "Harbour/Harbour.002"});
  Folder homeOfNone({"Loose.002", "notes/readme.txt"});
  struct Case {
    std::string current;
    std::optional<std::string> saverHome;
    std::string chosen;  // empty: an error saying `says`
    std::string says;
  };
  const Case cases[] = {
      {here.Path(), home.Path(), here.Path("Here.002"), ""},
      {empty.Path(), home.Path(), home.Path("Sunset/Sunset.002"), ""},
      {"/nonexistent-folder", home.Path(), home.Path("Sunset/Sunset.002"), ""},
      // Several here is the user's choice to make, not a reason to look on.
      {two.Path(), home.Path(), "", "more than one saver (*.002) in " + two.Path()},
      {empty.Path(), homeOfTwo.Path(), "", "more than one saver (*.002) in the saver folders"},
      // A settings file loose in the saver home is no saver folder.
      {empty.Path(), homeOfNone.Path(), "", "nor in a saver folder of " + homeOfNone.Path()},
      {empty.Path(), "/nonexistent-home", "", "nor in a saver folder of /nonexistent-home"},
      {empty.Path(), std::nullopt, "", "no saver (*.002) in " + empty.Path() + "; name one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current + " then " + c.saverHome.value_or("(none)"));
    Result<TFrontOptions> o = ParseFrontOptions({"-root"}, nullptr, c.current, c.saverHome);
    if (c.chosen.empty()) {
      ASSERT_FALSE(o);
      EXPECT_NE(o.Message().find(c.says), std::string::npos) << o.Message();
    } else {
      ASSERT_TRUE(o) << o.Message();
      EXPECT_EQ(o->SettingsFile, c.chosen);
    }
  }
}

TEST(FrontOptions, DefaultSaverHomeFollowsXdgDataHome) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"/data", "/home/u", "/data/imagesaver"},
      {nullptr, "/home/u", "/home/u/.local/share/imagesaver"},
      {"", "/home/u", "/home/u/.local/share/imagesaver"},
      // A relative XDG_DATA_HOME is to be ignored.
      {"data", "/home/u", "/home/u/.local/share/imagesaver"},
      {"/data", nullptr, "/data/imagesaver"},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "", std::nullopt},
      {"rel", "rel", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + ", " +
                 (c.home ? c.home : "(unset)"));
    EXPECT_EQ(DefaultSaverHome(c.xdgDataHome, c.home), c.want);
  }
}

TEST(FrontOptions, ErrorsAreOneLine) {
  Folder one({"Sunset.002"});
  Folder two({"A.002", "B.002"});
  Folder none({"beach.jpg", "Sunset.scr"});
  fs::create_directories(one.Path("Dir.002"));
  struct Case {
    std::vector<std::string> args;
    const char* env;
    std::string folder;
    std::string says;
  };
  const Case cases[] = {
      {{"-window-id"}, nullptr, one.Path(), "-window-id needs a value"},
      {{"--saver"}, nullptr, one.Path(), "--saver needs a value"},
      {{"-window-id", "0"}, nullptr, one.Path(), "not '0'"},
      {{"-window-id", "abc"}, nullptr, one.Path(), "not 'abc'"},
      {{"-window-id", "-5"}, nullptr, one.Path(), "not '-5'"},
      {{"-window-id", "12x"}, nullptr, one.Path(), "not '12x'"},
      {{"-window-id", "0x1ffffffffffffffff"}, nullptr, one.Path(), "not '0x1ffffffffffffffff'"},
      {{"--bogus"}, nullptr, one.Path(), "unknown argument '--bogus'"},
      {{"---root"}, nullptr, one.Path(), "unknown argument '---root'"},
      {{"-saver", one.Path("Sunset.002")}, nullptr, one.Path(), "unknown argument '-saver'"},
      {{"--window-id"}, nullptr, one.Path(), "--window-id needs a value"},
      {{}, "junk", one.Path(), "XSCREENSAVER_WINDOW is not a window id"},
      {{}, nullptr, two.Path(), "more than one saver"},
      {{}, nullptr, none.Path(), "no saver (*.002)"},
      {{}, nullptr, "/nonexistent-folder", "no saver (*.002)"},
      {{"--saver", one.Path("Missing.002")}, nullptr, one.Path(), "no saver settings file"},
      {{"--saver", one.Path("Dir.002")}, nullptr, one.Path(), "no saver settings file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Result<TFrontOptions> o = ParseFrontOptions(c.args, c.env, c.folder, std::nullopt);
    ASSERT_FALSE(o);
    EXPECT_NE(o.Message().find(c.says), std::string::npos) << o.Message();
    EXPECT_EQ(o.Message().find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace orbel
