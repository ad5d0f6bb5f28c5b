/*
 * Tests ParseFrontOptions, which turns the arguments, an optional XSCREENSAVER_WINDOW value and a
 * folder into a place to show (own window, full screen or a foreign window id) and the saver
 * settings file to use. Each test makes throwaway folders with Folder and runs a table of cases
 * through the parser. It then checks either the parsed place, id and file, or, for failures, that
 * the message holds the expected phrase on one line.
 */
#include "app/sdl/front_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orbel {
namespace {

namespace fs = std::filesystem;

// A folder of its own per test, holding the given files.
class Folder {
 public:
  explicit Folder(const std::vector<std::string>& files) {
    // The process id and a per-process counter give each folder its own name, so two test
    // processes, or two folders in one test, never share one.
    static int made = 0;
    path_ = fs::temp_directory_path() /
            ("orbel-front-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    // Clears whatever an earlier run with the same process id left under this name.
    fs::remove_all(path_);
    fs::create_directories(path_);
    // Every file gets the same text, so the cases tell files apart by their names alone.
    for (const std::string& f : files) std::ofstream(path_ / f) << "[Set]\n";
  }
  ~Folder() { fs::remove_all(path_); }
  // With no name the path names the folder itself, which is what ParseFrontOptions takes as the
  // place to search.
  std::string Path(const std::string& name = "") const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

TEST(FrontOptions, PlaceFromArgumentsAndXScreenSaverWindow) {
  using P = TFrontPlace;
  struct Case {
    std::vector<std::string> args;
    // A null env means the variable is unset; the last case shows that an empty value reads the
    // same as unset.
    const char* env;
    P place;
    // Hex ("0x50d") and decimal ("1293") ids are both accepted; places other than kForeign carry
    // id 0.
    uint64_t id;
  };
  const Case cases[] = {
      {{}, nullptr, P::kOwnWindow, 0},
      {{"-window"}, nullptr, P::kOwnWindow, 0},
      {{"-root"}, nullptr, P::kFullScreen, 0},
      {{"/s"}, nullptr, P::kFullScreen, 0},
      {{"-window-id", "0x50d"}, nullptr, P::kForeign, 0x50d},
      {{"-window-id", "1293"}, nullptr, P::kForeign, 1293},
      // The last place given counts.
      {{"-window-id", "5", "-root"}, nullptr, P::kFullScreen, 0},
      // XScreenSaver's window: alone or with -root, not over an explicit
      // window of its own or another id.
      {{}, "0x2a", P::kForeign, 42},
      {{"-root"}, "0x2a", P::kForeign, 42},
      {{"-window"}, "0x2a", P::kOwnWindow, 0},
      {{"-window-id", "7"}, "0x2a", P::kForeign, 7},
      {{}, "", P::kOwnWindow, 0},
  };
  // One *.002 file beside a non-saver file, so every case finds Sunset.002 as the lone saver.
  Folder folder({"Sunset.002", "beach.jpg"});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + " env " + (c.env ? c.env : "(none)"));
    Result<TFrontOptions> o = ParseFrontOptions(c.args, c.env, folder.Path());
    ASSERT_TRUE(o) << o.Message();
    EXPECT_EQ(o->Place, c.place);
    EXPECT_EQ(o->WindowId, c.id);
    EXPECT_EQ(o->SettingsFile, folder.Path("Sunset.002"));
  }
}

TEST(FrontOptions, SaverNamedOrFoundAlone) {
  Folder named({"A.002", "B.002"});
  // --saver picks B.002 out of two candidates, and the folder argument may even be missing; the
  // chosen path comes back absolute.
  Result<TFrontOptions> o =
      ParseFrontOptions({"--saver", named.Path("B.002"), "-root"}, nullptr, "/nonexistent");
  ASSERT_TRUE(o) << o.Message();
  EXPECT_EQ(o->SettingsFile, named.Path("B.002"));
  EXPECT_TRUE(fs::path(o->SettingsFile).is_absolute());
}

TEST(FrontOptions, ErrorsAreOneLine) {
  Folder one({"Sunset.002"});
  Folder two({"A.002", "B.002"});
  Folder none({"beach.jpg", "Sunset.scr"});
  // A directory with a saver's name, so that --saver pointing at it fails like a missing file.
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
      {{}, "junk", one.Path(), "XSCREENSAVER_WINDOW is not a window id"},
      {{}, nullptr, two.Path(), "more than one saver"},
      {{}, nullptr, none.Path(), "no saver (*.002)"},
      {{}, nullptr, "/nonexistent-folder", "no saver (*.002)"},
      {{"--saver", one.Path("Missing.002")}, nullptr, one.Path(), "no saver settings file"},
      {{"--saver", one.Path("Dir.002")}, nullptr, one.Path(), "no saver settings file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Result<TFrontOptions> o = ParseFrontOptions(c.args, c.env, c.folder);
    // ASSERT stops the case here, because a successful result has no message to search.
    ASSERT_FALSE(o);
    EXPECT_NE(o.Message().find(c.says), std::string::npos) << o.Message();
    // Each message must fit on one line.
    EXPECT_EQ(o.Message().find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace orbel
