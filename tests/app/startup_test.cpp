/*
 * Checks how the command-line words pick the saver mode and window handles, and which
 * operating-system requests RunSaver makes for each mode. FakeHost logs every host request as a
 * string, in call order. Each test can therefore compare a whole start-up sequence against one
 * expected vector. SplitCommandLine is checked for how blanks and quotes break a raw line into
 * words.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace orbel {
namespace {

constexpr WindowHandle kForeground = 4242;

TEST(ParseCommandLine, ModesByFirstArgument) {
  using M = TSaverMode;
  struct Case {
    std::vector<std::string> args;
    M mode;
    WindowHandle parent, previous;
  };
  // The mode comes from the second character of the first word, in either case. 'c' gives
  // settings. 'p' and 'a' need a second word, which is read as an integer, so "0x10" gives 16 and
  // "abc" gives 0; without it they fall back to settings. 's', and the other letters tried here
  // ('x', 'q'), give full screen and record the foreground window. Later words are ignored.
  const Case cases[] = {
      {{}, M::smSettings, 0, 0},
      {{"/s"}, M::smFullScreen, 0, kForeground},
      {{"/S"}, M::smFullScreen, 0, kForeground},
      {{"-s"}, M::smFullScreen, 0, kForeground},
      {{"xS"}, M::smFullScreen, 0, kForeground},
      {{"/x"}, M::smFullScreen, 0, kForeground},
      {{"/q", "77"}, M::smFullScreen, 0, kForeground},
      {{"/c"}, M::smSettings, 0, 0},
      {{"/C"}, M::smSettings, 0, 0},
      {{"/c:123"}, M::smSettings, 0, 0},
      {{"/p", "123"}, M::smPreview, 123, 0},
      {{"/P", "0x10"}, M::smPreview, 16, 0},
      {{"/p"}, M::smSettings, 0, 0},
      {{"/p", "abc"}, M::smPreview, 0, 0},
      {{"/a", "123"}, M::smChangePassword, 123, 0},
      {{"/a"}, M::smSettings, 0, 0},
      {{"/a", "0"}, M::smChangePassword, 0, 0},
      {{"/a", "abc"}, M::smChangePassword, 0, 0},
      {{"/p", "123", "ignored", "too"}, M::smPreview, 123, 0},
      // Nothing after the dropped first character: the settings dialog.
      {{""}, M::smSettings, 0, 0},
      {{"/"}, M::smSettings, 0, 0},
      {{"s"}, M::smSettings, 0, 0},
  };
  for (const Case& c : cases) {
    StartupState s;
    // Starting from a non-default mode makes a parse that leaves the mode untouched fail the
    // settings cases.
    s.SaverMode = M::smPreview;  // must be reset by the parse
    // The callback's 4242 shows up only in full-screen cases, so it is read only for that mode.
    ParseCommandLine(c.args, s, [] { return kForeground; });
    std::string label;
    for (const auto& a : c.args) label += "[" + a + "]";
    EXPECT_EQ(s.SaverMode, c.mode) << label;
    EXPECT_EQ(s.ParentWindow, c.parent) << label;
    EXPECT_EQ(s.PreviousForegroundWindow, c.previous) << label;
  }
}

// Records what the start-up sequence asked of the operating system.
class FakeHost : public StartupHost {
 public:
  bool mutex_existed = false;
  std::vector<std::string> calls;
  bool MutexAlreadyExisted(const char* name) override {
    calls.push_back(std::string("mutex:") + name);
    return mutex_existed;
  }
  WindowHandle ForegroundWindow() override { return kForeground; }
  void LoadSettings() override { calls.push_back("load"); }
  int32_t ChangePassword(WindowHandle owner) override {
    calls.push_back("password:" + std::to_string(owner));
    return 1;
  }
  void RunMainForm(TSaverMode mode) override {
    calls.push_back(std::string("form:") + SaverModeName(mode));
  }
  void SetForegroundWindow(WindowHandle w) override {
    calls.push_back("foreground:" + std::to_string(w));
  }
};

TEST(RunSaver, SequenceForEachMode) {
  struct Case {
    std::vector<std::string> args;
    bool second_copy;
    std::vector<std::string> calls;
  };
  // Every case starts with this single-instance check, whatever the mode.
  const std::string m = "mutex:marvanescreensaverimage";
  // A second copy stops right after the mutex check. "/a" with a non-zero owner calls
  // ChangePassword instead of showing a form, while an owner of 0 or an unparsable one shows the
  // form in change-password mode.
  const Case cases[] = {
      {{"/s"}, true, {m}},  // a second copy reads nothing and shows nothing
      {{"/p", "5"}, true, {m}},
      {{"/s"}, false, {m, "load", "form:smFullScreen", "foreground:4242"}},
      {{}, false, {m, "load", "form:smSettings"}},
      {{"/p", "5"}, false, {m, "load", "form:smPreview"}},
      {{"/a", "123"}, false, {m, "load", "password:123"}},
      {{"/a", "0"}, false, {m, "load", "form:smChangePassword"}},
      {{"/a", "abc"}, false, {m, "load", "form:smChangePassword"}},
  };
  for (const Case& c : cases) {
    FakeHost host;
    host.mutex_existed = c.second_copy;
    StartupState state;
    // RunSaver returns 0 in every case here, including for a second copy.
    EXPECT_EQ(RunSaver(c.args, host, state), 0);
    EXPECT_EQ(host.calls, c.calls) << (c.args.empty() ? "(none)" : c.args[0]);
  }
}

// With no previous foreground window (0), nothing is brought back to the front after the form
// closes.
TEST(RunSaver, NoForegroundRestoreWithoutPreviousWindow) {
  class NoForeground : public FakeHost {
    WindowHandle ForegroundWindow() override { return 0; }
  } host;
  StartupState state;
  RunSaver({"/s"}, host, state);
  EXPECT_EQ(host.calls.back(), "form:smFullScreen");
}

}  // namespace
}  // namespace orbel

namespace orbel {
namespace {

// Quotes group blanks into one word and join the text next to them, as in a"b c"d giving ab cd. An
// unclosed quote runs to the end of the line.
TEST(SplitCommandLine, BlanksSeparateQuotesGroup) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitCommandLine(""), V{});
  EXPECT_EQ(SplitCommandLine("   "), V{});
  EXPECT_EQ(SplitCommandLine("a.scr /s"), (V{"a.scr", "/s"}));
  EXPECT_EQ(SplitCommandLine("\"C:\\My Savers\\Sunset.scr\"  /p\t123"),
            (V{"C:\\My Savers\\Sunset.scr", "/p", "123"}));
  EXPECT_EQ(SplitCommandLine("x a\"b c\"d"), (V{"x", "ab cd"}));
  EXPECT_EQ(SplitCommandLine("x \"unterminated arg"), (V{"x", "unterminated arg"}));
}

}  // namespace
}  // namespace orbel
