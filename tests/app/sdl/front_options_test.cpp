/*
 * Checks how ParseFrontOptions picks the show's place and what it shows from the arguments, an
 * XSCREENSAVER_WINDOW value, the current folder, the saver home and XScreenSaver's picture folder.
 * It also checks how XScreenSaverImageFolder reads a preferences text, how DefaultSaverHome is
 * built from XDG_DATA_HOME and HOME, and that every error is one line. Each test builds real
 * folders on disk with Folder, then runs a table of cases under SCOPED_TRACE so a failure names
 * its case.
 */
#include "app/sdl/front_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/saver_home.h"
#include "app/sdl/xscreensaver_prefs.h"

namespace orbel {
namespace {

namespace fs = std::filesystem;

// A folder of its own per test, holding the given files.
class Folder {
 public:
  // The process id together with a counter that rises on every construction gives each Folder its
  // own name, across concurrent test processes and across tests in one process; remove_all clears
  // whatever an earlier run with the same pid left behind.
  explicit Folder(const std::vector<std::string>& files) {
    static int made = 0;
    path_ = fs::temp_directory_path() /
            ("orbel-front-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    fs::remove_all(path_);
    fs::create_directories(path_);
    // Names may hold sub-folders ("Sunset/Sunset.002"), so each file's parent is created first;
    // every file gets the same short non-empty content.
    for (const std::string& f : files) {
      fs::create_directories((path_ / f).parent_path());
      std::ofstream(path_ / f) << "[Set]\n";
    }
  }
  ~Folder() { fs::remove_all(path_); }
  // With no name the path ends in a separator, because appending an empty path adds one; tests
  // that expect it inside a message build it from the same call, so the two match.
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
  // "0x50d" and "1293" are the same id written in hex and in decimal, and "0x2a" is 42, so both
  // spellings of a number must parse. An empty environment value counts as no XScreenSaver window.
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
  // One settings file and a non-settings file, so every case finds Sunset.002 in the current
  // folder whatever its place arguments are.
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
  // The current folder does not exist and the saver home holds two savers, so success here can
  // only come from the file --saver names; the result must also be an absolute path.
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
  // A saver home with one saver folder, a folder holding no saver, and a settings file loose at
  // its top, which must not count as a saver.
  Folder home({"Sunset/Sunset.002", "Sunset/beach.jpg", "notes/readme.txt", "Loose.002"});
  Folder homeOfTwo({"Sunset/Sunset.002", "Harbour/Harbour.002"});
  Folder homeOfNone({"Loose.002", "notes/readme.txt"});
  struct Case {
    std::string current;
    std::optional<std::string> saverHome;
    std::string chosen;  // empty: an error saying `says`
    std::string says;
  };
  // The current folder wins when it holds exactly one saver. The home is consulted only when the
  // current folder has none or is missing, and with no saver home the error asks the user to name
  // one.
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
    // An empty chosen file marks an error case; only a part of the message is matched, so its
    // wording around that part may change.
    if (c.chosen.empty()) {
      ASSERT_FALSE(o);
      EXPECT_NE(o.Message().find(c.says), std::string::npos) << o.Message();
    } else {
      ASSERT_TRUE(o) << o.Message();
      EXPECT_EQ(o->SettingsFile, c.chosen);
    }
  }
}

// --saver takes the settings file, the program file beside it (as the
// Windows saver is installed) or the saver's folder; --folder a folder of
// pictures, shown without a settings file.
TEST(FrontOptions, SaverNamedByFileProgramOrFolderAndPictureFolders) {
  // Sunset has a settings file, a program file and a picture; Two has two settings files; Bare has
  // a program file and a picture but no settings file.
  Folder saver({"Sunset/Sunset.002", "Sunset/Sunset.scr", "Sunset/beach.jpg", "Two/A.002",
                "Two/B.002", "Bare/Bare.scr", "Bare/beach.jpg"});
  const std::string sunset = saver.Path("Sunset/Sunset.002");
  struct Case {
    std::vector<std::string> args;
    std::string settings;  // the chosen settings file
    std::string folder;    // or the picture folder; both empty: an error saying `says`
    std::string says;
  };
  // The settings file's name comes from the program's name with its case kept, so SUNSET.SCR asks
  // for SUNSET.002, which does not exist here. A folder is taken with or without a trailing
  // separator, and a relative --folder ("Bare/") is resolved against the current folder to the
  // same path as saver.Path("Bare").
  const Case cases[] = {
      {{"--saver", sunset}, sunset, "", ""},
      {{"--saver", saver.Path("Sunset/Sunset.scr")}, sunset, "", ""},
      // The program file need not be there: its name says the settings file.
      {{"--saver", saver.Path("Sunset/SUNSET.SCR")}, "", "", "no saver settings file SUNSET.002"},
      {{"--saver", saver.Path("Sunset/Other.scr")},
       "",
       "",
       "no saver settings file Other.002 beside"},
      {{"--saver", saver.Path("Sunset")}, sunset, "", ""},
      {{"--saver", saver.Path("Sunset/")}, sunset, "", ""},
      {{"--saver", saver.Path("Two")}, "", "", "more than one saver (*.002) in the folder"},
      {{"--saver", saver.Path("Bare")}, "", "", "no saver settings file (*.002) in the folder"},
      {{"--saver", saver.Path("Bare/Bare.scr")}, "", "", "no saver settings file Bare.002"},
      {{"--saver", saver.Path("Sunset/beach.jpg")}, "", "", "no saver settings file (NAME.002)"},
      {{"--folder", saver.Path("Bare")}, "", saver.Path("Bare"), ""},
      {{"--folder", "Bare/", "-root"}, "", saver.Path("Bare"), ""},
      {{"--folder", saver.Path("Bare/beach.jpg")}, "", "", "--folder needs a folder"},
      {{"--folder", saver.Path("Missing")}, "", "", "--folder needs a folder"},
      {{"--folder"}, "", "", "--folder needs a value"},
      {{"--folder", saver.Path("Bare"), "--saver", sunset}, "", "", "give one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // A current folder with a saver of its own, which neither option uses.
    Result<TFrontOptions> o = ParseFrontOptions(c.args, nullptr, saver.Path(), std::nullopt);
    if (c.settings.empty() && c.folder.empty()) {
      ASSERT_FALSE(o);
      EXPECT_NE(o.Message().find(c.says), std::string::npos) << o.Message();
      continue;
    }
    ASSERT_TRUE(o) << o.Message();
    EXPECT_EQ(o->SettingsFile, c.settings);
    EXPECT_EQ(o->PictureFolder, c.folder);
  }
}

// XScreenSaver's picture folder stands in only for a start by XScreenSaver
// that finds no saver at all: never over a saver, never for a user's start.
TEST(FrontOptions, XScreenSaverPictureFolderWhenNoSaverIsInstalled) {
  // Separate folders for the pictures, for no saver at all, for a home with one saver, for a home
  // with two savers and for a current folder with one saver.
  Folder pictures({"beach.jpg"});
  Folder empty({"notes.txt"});
  Folder home({"Sunset/Sunset.002"});
  Folder homeOfTwo({"A/A.002", "B/B.002"});
  Folder here({"Here.002"});
  struct Case {
    const char* env;
    std::string current;
    std::string saverHome;
    std::optional<std::string> imageFolder;
    std::string settings;  // else the picture folder, else an error
    std::string folder;
  };
  const std::string missing = pictures.Path("missing");
  // Only the first case ends on the picture folder: XScreenSaver is present, neither folder holds
  // a saver, and the picture folder exists. A missing or absent picture folder, or no XScreenSaver
  // window, leaves an error.
  const Case cases[] = {
      {"0x2a", empty.Path(), empty.Path(), pictures.Path(), "", pictures.Path()},
      {"0x2a", empty.Path(), home.Path(), pictures.Path(), home.Path("Sunset/Sunset.002"), ""},
      {"0x2a", here.Path(), empty.Path(), pictures.Path(), here.Path("Here.002"), ""},
      // Several savers is still the user's choice to make.
      {"0x2a", empty.Path(), homeOfTwo.Path(), pictures.Path(), "", ""},
      {"0x2a", empty.Path(), empty.Path(), missing, "", ""},
      {"0x2a", empty.Path(), empty.Path(), std::nullopt, "", ""},
      {nullptr, empty.Path(), empty.Path(), pictures.Path(), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.env ? c.env : "(no XScreenSaver)") + " in " + c.current + ", home " +
                 c.saverHome + ", pictures " + c.imageFolder.value_or("(none)"));
    Result<TFrontOptions> o =
        ParseFrontOptions({"--root"}, c.env, c.current, c.saverHome, c.imageFolder);
    // The failing cases check only that parsing fails, not the wording of the message.
    if (c.settings.empty() && c.folder.empty()) {
      EXPECT_FALSE(o);
      continue;
    }
    ASSERT_TRUE(o) << o.Message();
    EXPECT_EQ(o->SettingsFile, c.settings);
    EXPECT_EQ(o->PictureFolder, c.folder);
  }
}

TEST(FrontOptions, XScreenSaverImageFolderLine) {
  struct Case {
    std::string prefs;
    const char* home;
    std::optional<std::string> want;
  };
  // Spaces, tabs and a trailing "\r" around the value are dropped, and a last line without a
  // newline still counts. "~" is expanded only with an absolute home. An empty value, an address,
  // a relative path, a longer key or a commented line each give nothing.
  const Case cases[] = {
      {"mode:\t\trandom\nimageDirectory:\t/srv/photos\nnice:\t10\n", "/home/u", "/srv/photos"},
      {"imageDirectory:  /srv/photos  \r\n", "/home/u", "/srv/photos"},
      {"imageDirectory:\t~/Pictures\n", "/home/u", "/home/u/Pictures"},
      {"imageDirectory:\t~\n", "/home/u", "/home/u"},
      {"imageDirectory:\t~/Pictures\n", nullptr, std::nullopt},
      {"imageDirectory:\t~/Pictures\n", "rel", std::nullopt},
      // The last line counts, as for X resources.
      {"imageDirectory: /a\nimageDirectory: /b\n", "/home/u", "/b"},
      {"imageDirectory:\t\n", "/home/u", std::nullopt},
      {"imageDirectory:\thttps://example.com/feed.rss\n", "/home/u", std::nullopt},
      {"imageDirectory:\tPictures\n", "/home/u", std::nullopt},
      {"imageDirectoryX:\t/srv/photos\n", "/home/u", std::nullopt},
      {"# imageDirectory:\t/srv/photos\n", "/home/u", std::nullopt},
      {"", "/home/u", std::nullopt},
      {"imageDirectory:\t/srv/photos", "/home/u", "/srv/photos"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.prefs));
    EXPECT_EQ(XScreenSaverImageFolder(c.prefs, c.home), c.want);
  }
}

TEST(FrontOptions, DefaultSaverHomeFollowsXdgDataHome) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    std::optional<std::string> want;
  };
  // An empty or relative XDG_DATA_HOME falls back to HOME plus ".local/share". With no usable base
  // at all (both unset, HOME empty, or both relative) there is no default.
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
  // A directory carrying a settings file's name, so --saver Dir.002 must be refused like a missing
  // file.
  fs::create_directories(one.Path("Dir.002"));
  struct Case {
    std::vector<std::string> args;
    const char* env;
    std::string folder;
    std::string says;
  };
  // Window id zero, a negative id, trailing junk and a hex value too big for 64 bits are all
  // refused with the text quoted back. A single dash before "saver" and three dashes before "root"
  // are unknown arguments.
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
    // Besides the matched text, the whole message must hold no newline.
    EXPECT_EQ(o.Message().find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace orbel
