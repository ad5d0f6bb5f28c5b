// The full-screen and preview forms over a window in memory: the order of
// their handlers' calls to the system and the music, the exit rules with
// the password check and the mouse-move countdown on a virtual clock, and
// the preview's placement inside its parent.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/application.h"
#include "hosts/headless/headless_window.h"
#include "platform/headless/headless_pump.h"
#include "platform/headless/virtual_ticks.h"
#include "saver/fullscreen_form.h"
#include "saver/monitor_follow.h"
#include "saver/preview_form.h"
#include "support/memory_file_system.h"

namespace orbel::testing {
namespace {

using Flag = platform::PasswordFlagValue;
using Log = std::vector<std::string>;

constexpr platform::NativeWindow kHandle = 0x1234;

// The system and the music in one, writing every call into one log so the
// order across both shows.
class Recorder final : public platform::SaverSystem, public TShowMusic {
 public:
  Log log;
  Flag flag;                      // what the registry holds
  std::optional<int32_t> module;  // what the password module answers
  platform::NativeWindow askedFor = 0;

  void SetScreenSaverRunning(bool running) override {
    log.push_back(running ? "running" : "not running");
  }
  void ShowCursor(bool show) override { log.push_back(show ? "show cursor" : "hide cursor"); }
  void HideApplicationWindow() override { log.push_back("hide task-bar window"); }
  Flag ReadPasswordFlag() override {
    log.push_back("read flag");
    return flag;
  }
  std::optional<int32_t> VerifyScreenSavePassword(platform::NativeWindow window) override {
    log.push_back("ask password");
    askedFor = window;
    return module;
  }

  void SetUseMediaPlayerForMp3(bool) override {}
  bool UseMediaPlayerForMp3() const override { return false; }
  void StartMusic() override { log.push_back("start music"); }
  void ClearPlayList() override { log.push_back("clear play list"); }
  void StopMusic() override { log.push_back("stop music"); }

  // The log from entry `from` on.
  Log Since(size_t from) const {
    return Log(log.begin() + static_cast<ptrdiff_t>(from), log.end());
  }
};

class MemoryFormWindow final : public TSaverFormWindow {
 public:
  TWinControl& Client() override { return surface; }
  platform::NativeWindow Handle() const override { return kHandle; }
  bool Visible() const override { return visible; }
  // As a window does: the form's close handler, then the window is gone.
  void Close() override {
    if (onClose) onClose();
    visible = false;
    closed = true;
  }

  platform::HeadlessWindow surface{16, 12};
  std::function<void()> onClose;
  bool visible = true;
  bool closed = false;
};

// A saver folder with one picture, a pump on a virtual clock, a window.
class Saver {
 public:
  Saver() : pump(ticks) {
    previous_ = &Application().Pump();
    Application().SetPump(&pump);
    store.LocateSettings("C:\\Savers\\Show.scr");
  }
  ~Saver() {
    fullscreen.reset();
    preview.reset();
    Application().SetPump(previous_);
  }

  TShowServices Services() { return {store, files, system, &ticks, {}}; }
  TFullscreenForm& Fullscreen() {
    fullscreen = std::make_unique<TFullscreenForm>(window, system, Services());
    window.onClose = [this] { fullscreen->FormClose(); };
    return *fullscreen;
  }
  // Lets ms pass and the timers that are due fire.
  void Wait(uint32_t ms) {
    ticks.Sleep(ms);
    ProcessMessages();
  }
  bool Input(const TSaverInput& input) { return fullscreen->ApplicationEvents1Message(input); }

  platform::VirtualTicks ticks;
  platform::HeadlessPump pump;
  MemoryFileSystem files;
  MapRegistry registry;
  MapShellNames shell;
  TSaverSetting setting;
  TSettingsStore store{files, registry, shell, setting};
  Recorder system;
  MemoryFormWindow window;
  std::unique_ptr<TFullscreenForm> fullscreen;
  std::unique_ptr<TPreviewForm> preview;

 private:
  platform::MessagePump* previous_;
};

constexpr TSaverInput kKey{TSaverInputKind::kKeyDown, 'A'};
constexpr TSaverInput kMove{TSaverInputKind::kMouseMove};
constexpr TSaverInput kClick{TSaverInputKind::kButtonDown};

TEST(FullscreenForm, ShowThenCloseInOrder) {
  for (const bool showCursor : {false, true}) {
    SCOPED_TRACE(showCursor ? "cursor shown" : "cursor hidden");
    Saver s;
    s.setting.ShowCursor = showCursor;
    TFullscreenForm& form = s.Fullscreen();
    EXPECT_EQ(form.MouseMoveCountdown(), 6);
    EXPECT_TRUE(form.MouseTimer().Enabled());
    EXPECT_EQ(form.MouseTimer().Interval(), 2000u);
    EXPECT_EQ(form.Runner(), nullptr) << "the runner comes with the first showing";

    form.FormShow();
    ASSERT_NE(form.Runner(), nullptr);
    EXPECT_FALSE(form.Runner()->IsPreview());
    Log shown{"hide task-bar window", "running", "hide cursor", "start music"};
    if (showCursor) shown.erase(shown.begin() + 2);
    EXPECT_EQ(s.system.log, shown);

    // Shown again: the same runner.
    TRunOrbelscreen* runner = form.Runner();
    form.FormShow();
    EXPECT_EQ(form.Runner(), runner);

    const size_t before = s.system.log.size();
    EXPECT_FALSE(s.Input(kKey));
    EXPECT_TRUE(s.window.closed);
    // The play list is emptied before the players stop; the cursor is shown
    // also when it was never hidden.
    EXPECT_EQ(s.system.Since(before),
              (Log{"read flag", "clear play list", "stop music", "not running", "show cursor"}));
    EXPECT_FALSE(runner->Control().Busy());
    EXPECT_FALSE(runner->Timer().Enabled());
    // The closed show stays still.
    s.Wait(10000);
    EXPECT_FALSE(runner->Timer().Enabled());
  }
}

// Other monitors' windows: a black one gets no show, a following one
// and one of its own each a runner; music, saver flag and cursor happen
// once, and closing stops every show.
TEST(FullscreenForm, OtherMonitorsWindows) {
  Saver saver;
  platform::HeadlessWindow black{8, 8}, follow{8, 8}, own{8, 8};
  TFullscreenForm& form = saver.Fullscreen();
  form.AddMonitorWindow(black, TWindowRole::kBlack, 0);
  form.AddMonitorWindow(follow, TWindowRole::kFollow, 0);
  form.AddMonitorWindow(own, TWindowRole::kShow, 2);
  form.FormShow();
  EXPECT_EQ(saver.system.log,
            (Log{"hide task-bar window", "running", "hide cursor", "start music"}));
  ASSERT_EQ(form.MonitorRunners().size(), 2u);
  EXPECT_FALSE(form.MonitorRunners()[0]->Timer().Enabled()) << "a follower never ticks";
  EXPECT_TRUE(form.MonitorRunners()[1]->Timer().Enabled());
  EXPECT_TRUE(black.Controls().empty());

  const size_t before = saver.system.log.size();
  EXPECT_TRUE(saver.Input(kClick));
  EXPECT_EQ(saver.system.Since(before),
            (Log{"read flag", "clear play list", "stop music", "not running", "show cursor"}));
  EXPECT_FALSE(form.Runner()->Timer().Enabled());
  for (const auto& r : form.MonitorRunners()) EXPECT_FALSE(r->Timer().Enabled());
}

TEST(FullscreenForm, ClickEndsAndIsSwallowed) {
  Saver s;
  s.Fullscreen().FormShow();
  EXPECT_TRUE(s.Input(kClick));
  EXPECT_TRUE(s.window.closed);
}

// With Keys the form hands Right, Left and Space to its show and stays
// open; without it Right ends the saver as any key does.
TEST(FullscreenForm, SteeringKeysReachTheShowAndNeverEndIt) {
  for (const bool keys : {true, false}) {
    SCOPED_TRACE(keys ? "Keys" : "without Keys");
    Saver s;
    s.setting.Keys = keys;
    s.setting.RandomImage = false;
    for (const char* name : {"C:\\Savers\\a.jpg", "C:\\Savers\\b.jpg", "C:\\Savers\\c.jpg"})
      s.setting.Pictures.push_back(name);
    TFullscreenForm& form = s.Fullscreen();
    form.FormShow();
    s.Wait(100);
    ASSERT_EQ(form.Runner()->PictureIndex(), 0);
    const TSaverInput right{TSaverInputKind::kKeyDown, kVirtualKeyRight};
    const TSaverInput left{TSaverInputKind::kKeyDown, kVirtualKeyLeft};
    const TSaverInput space{TSaverInputKind::kKeyDown, kVirtualKeySpace};
    EXPECT_EQ(s.Input(right), keys);
    if (!keys) {
      EXPECT_TRUE(s.window.closed);
      continue;
    }
    EXPECT_EQ(form.Runner()->PictureIndex(), 1);
    s.Input(right);
    s.Input(left);
    EXPECT_EQ(form.Runner()->PictureIndex(), 1);
    s.Input(space);
    EXPECT_TRUE(form.Runner()->Paused());
    s.Input(space);
    EXPECT_FALSE(form.Runner()->Paused());
    EXPECT_FALSE(s.window.closed);
    s.Input(kKey);
    EXPECT_TRUE(s.window.closed) << "any other key still ends the saver";
  }
}

TEST(FullscreenForm, ScreenSaverRequestSwallowedWhileShowing) {
  Saver s;
  s.Fullscreen().FormShow();
  EXPECT_TRUE(s.Input({TSaverInputKind::kScreenSaveCommand}));
  EXPECT_FALSE(s.window.closed);
}

TEST(FullscreenForm, InvisibleWindowFiltersNothing) {
  Saver s;
  s.Fullscreen();
  s.window.visible = false;
  EXPECT_FALSE(s.Input(kClick));
  EXPECT_FALSE(s.Input({TSaverInputKind::kScreenSaveCommand}));
  EXPECT_FALSE(s.window.closed);
}

// Six quick moves are absorbed, the seventh ends the saver; the timer's
// reset every 2 s lets slow movement go on for ever.
TEST(FullscreenForm, MouseMoveCountdownAndItsTimer) {
  Saver s;
  s.setting.MouseMove = true;
  TFullscreenForm& form = s.Fullscreen();
  form.FormShow();
  for (int period = 0; period < 5; ++period) {
    for (int i = 0; i < 6; ++i) s.Input(kMove);
    ASSERT_FALSE(s.window.closed) << "period " << period;
    EXPECT_EQ(form.MouseMoveCountdown(), 0);
    s.Wait(1000);
    EXPECT_EQ(form.MouseMoveCountdown(), 0) << "no reset within the period";
    s.Wait(1100);
    EXPECT_EQ(form.MouseMoveCountdown(), 6) << "reset once the period is over";
  }
  for (int i = 0; i < 6; ++i) s.Input(kMove);
  s.Wait(1000);
  s.Input(kMove);
  EXPECT_TRUE(s.window.closed);
}

TEST(FullscreenForm, PasswordDecidesAndTheShowGoesOn) {
  struct Case {
    const char* label;
    Flag flag;
    std::optional<int32_t> module;
    bool asked;
    bool closes;
  };
  const Flag set{Flag::Kind::kNumber, 1, ""};
  const Case cases[] = {
      {.label = "no key",
       .flag = {Flag::Kind::kNoKey, 0, ""},
       .module = 0,
       .asked = false,
       .closes = true},
      {.label = "no value",
       .flag = {Flag::Kind::kNoValue, 0, ""},
       .module = 0,
       .asked = false,
       .closes = true},
      {.label = "flag 0",
       .flag = {Flag::Kind::kNumber, 0, ""},
       .module = 0,
       .asked = false,
       .closes = true},
      {.label = "binary value",
       .flag = {Flag::Kind::kOther, 0, ""},
       .module = 0,
       .asked = false,
       .closes = true},
      {.label = "text that is no number",
       .flag = {Flag::Kind::kText, 0, "yes"},
       .module = 0,
       .asked = false,
       .closes = true},
      {.label = "text 0",
       .flag = {Flag::Kind::kText, 0, "0"},
       .module = 0,
       .asked = false,
       .closes = true},
      {.label = "text 1, refused",
       .flag = {Flag::Kind::kText, 0, "1"},
       .module = 0,
       .asked = true,
       .closes = false},
      {.label = "no module or no check",
       .flag = set,
       .module = std::nullopt,
       .asked = true,
       .closes = true},
      {.label = "refused", .flag = set, .module = 0, .asked = true, .closes = false},
      {.label = "only the low byte counts",
       .flag = set,
       .module = 0x100,
       .asked = true,
       .closes = false},
      {.label = "accepted", .flag = set, .module = 1, .asked = true, .closes = true},
      {.label = "accepted, any non-zero byte",
       .flag = set,
       .module = -1,
       .asked = true,
       .closes = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Saver s;
    s.setting.MouseMove = true;
    s.system.flag = c.flag;
    s.system.module = c.module;
    TFullscreenForm& form = s.Fullscreen();
    form.FormShow();
    s.Input(kMove);
    const size_t before = s.system.log.size();
    s.Input(kKey);
    EXPECT_EQ(s.window.closed, c.closes);
    EXPECT_EQ(form.MouseMoveCountdown(), 6);
    Log expected{"read flag"};
    if (c.asked) expected.insert(expected.end(), {"show cursor", "ask password", "hide cursor"});
    if (c.closes)
      expected.insert(expected.end(),
                      {"clear play list", "stop music", "not running", "show cursor"});
    EXPECT_EQ(s.system.Since(before), expected);
    if (c.asked) {
      EXPECT_EQ(s.system.askedFor, kHandle);
    }
    if (!c.closes) {
      EXPECT_TRUE(form.Runner()->Timer().Enabled()) << "the show goes on";
      EXPECT_TRUE(form.MouseTimer().Enabled());
    }
  }
}

TEST(SaverPassword, CursorLeftAloneWhenAsked) {
  Recorder system;
  system.flag = {Flag::Kind::kNumber, 7, ""};
  system.module = 0;
  EXPECT_FALSE(VerifySaverPassword(system, kHandle, TChangeCursor::kNo));
  EXPECT_EQ(system.log, (Log{"read flag", "ask password"}));
}

TEST(PreviewForm, ShowRunsAPreviewAndNothingElse) {
  Saver s;
  s.setting.PlayMusic = true;
  s.preview = std::make_unique<TPreviewForm>(s.window, s.system, s.Services());
  EXPECT_EQ(s.preview->Runner(), nullptr);
  s.preview->FormShow();
  ASSERT_NE(s.preview->Runner(), nullptr);
  EXPECT_TRUE(s.preview->Runner()->IsPreview());
  EXPECT_EQ(s.system.log, (Log{"hide task-bar window"}));
}

// Whatever the parent's size and the form's frame, the client area covers
// the parent's whole window rectangle and frame and caption lie outside it.
TEST(PreviewForm, ClientAreaCoversTheParent) {
  struct Frame {
    int32_t border, caption;
  };
  for (const Frame f : {Frame{4, 19}, Frame{8, 23}, Frame{0, 0}, Frame{1, 30}}) {
    for (const Size parent : {Size{152, 112}, Size{1, 1}, Size{1920, 1080}, Size{0, 0}}) {
      SCOPED_TRACE(::testing::Message()
                   << "frame " << f.border << "/" << f.caption << ", parent " << parent);
      const Size outer = kPreviewFormDesignBounds.GetSize();
      const Size client{outer.Width - 2 * f.border, outer.Height - 2 * f.border - f.caption};
      const Rect r = PreviewBoundsInParent(outer, client, parent);
      EXPECT_EQ(r.Left, -2 * f.border);
      EXPECT_EQ(r.Top, -2 * f.border - f.caption);
      // The client area in the parent's coordinates.
      const Rect inner{r.Left + f.border, r.Top + f.border + f.caption, r.Right - f.border,
                       r.Bottom - f.border};
      EXPECT_EQ(inner.Intersected(Rect::FromSize(parent)), Rect::FromSize(parent));
      EXPECT_EQ(inner.Right - parent.Width, 10 - f.border) << "10 pixels to spare, less the frame";
      EXPECT_LE(inner.Left, 0);
      EXPECT_LE(inner.Top, 0);
    }
  }
}

// The front end's windows in memory: the main one (the form's) first, then
// one per monitor window opened; each Place, Open and CloseLast logged.
class MemoryWindowSet final : public TSaverWindowSet {
 public:
  explicit MemoryWindowSet(Saver& s) : saver_(s) {}
  std::vector<TMonitor> Monitors() override { return monitors; }
  Rect Bounds(size_t index) override { return placed.at(index); }
  void Place(size_t index, const Rect& bounds) override {
    placed.at(index) = bounds;
    log.push_back("place " + std::to_string(index));
  }
  bool Open(const Rect& bounds) override {
    if (refuse) return false;
    windows.push_back(std::make_unique<platform::HeadlessWindow>(8, 8));
    placed.push_back(bounds);
    log.push_back("open");
    return true;
  }
  TWinControl& Client(size_t index) override {
    return index == 0 ? saver_.window.Client() : *windows.at(index - 1);
  }
  void CloseLast() override {
    windows.pop_back();
    placed.pop_back();
    log.push_back("close");
  }

  std::vector<TMonitor> monitors;
  std::vector<Rect> placed;  // where each window lies, the main one first
  std::vector<std::unique_ptr<platform::HeadlessWindow>> windows;
  Log log;
  bool refuse = false;

 private:
  Saver& saver_;
};

// The monitors change under the running show, in each mode: the windows
// that stay move, a monitor that came gets a window with the show of its
// role (a follower with the main show's picture at once), a monitor that
// went loses its window after its show, every window is placed again when
// the monitors changed, a window the system moved goes back, and nothing
// changes while the monitors stay as they are or cannot
// be read.
TEST(FullscreenForm, WindowsFollowTheMonitors) {
  const Rect primary = Rect::FromXYWH(0, 0, 1024, 768);
  const Rect smaller = Rect::FromXYWH(0, 0, 800, 600);
  const Rect left = Rect::FromXYWH(-800, 0, 800, 600);
  const std::vector<TMonitor> both{{primary, true}, {left, false}};
  const std::vector<TMonitor> alone{{primary, true}};
  struct Step {
    std::vector<TMonitor> monitors;
    std::optional<Rect> moved;  // where the system moves window 0 first
    Log log;                    // the window calls of this step
    std::vector<Rect> placed;   // where the windows lie after it
    size_t runners;             // the monitor windows' shows
  };
  struct Case {
    TMonitorMode mode;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {TMonitorMode::kPrimaryOnly,
       {{{{smaller, true}, {left, false}}, {}, {"place 0"}, {smaller}, 0},
        {{{primary, true}}, {}, {"place 0"}, {primary}, 0},
        {{{primary, true}}, left, {"place 0"}, {primary}, 0},
        {{}, {}, {}, {primary}, 0}}},
      {TMonitorMode::kOthersBlack,
       {{alone, {}, {"close", "place 0"}, {primary}, 0},
        {both, {}, {"place 0", "open"}, {primary, left}, 0}}},
      {TMonitorMode::kSameShow,
       {{alone, {}, {"close", "place 0"}, {primary}, 0},
        {both, {}, {"place 0", "open"}, {primary, left}, 1},
        {{{smaller, true}, {left, false}}, {}, {"place 0", "place 1"}, {smaller, left}, 1},
        {{{smaller, true}, {left, false}}, {}, {}, {smaller, left}, 1}}},
      {TMonitorMode::kOwnShows,
       {{alone, {}, {"close", "place 0"}, {primary}, 0},
        {both, {}, {"place 0", "open"}, {primary, left}, 1}}},
      {TMonitorMode::kSpan,
       {{alone, {}, {"place 0"}, {primary}, 0},
        {both, {}, {"place 0"}, {Rect::FromXYWH(-800, 0, 1824, 768)}, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Saver s;
    s.setting.RandomImage = false;
    for (const char* name : {"C:\\Savers\\a.jpg", "C:\\Savers\\b.jpg", "C:\\Savers\\c.jpg"})
      s.setting.Pictures.push_back(name);
    TFullscreenForm& form = s.Fullscreen();
    MemoryWindowSet set(s);
    const std::vector<TSaverWindowPlan> plan = PlanSaverWindows(c.mode, both);
    set.placed.push_back(plan[0].Bounds);
    for (size_t i = 1; i < plan.size(); ++i) {
      ASSERT_TRUE(set.Open(plan[i].Bounds));
      form.AddMonitorWindow(set.Client(i), plan[i].Role, plan[i].ShowOffset);
    }
    set.log.clear();
    set.monitors = both;
    TMonitorFollow follow(c.mode, plan, form, set);
    form.FormShow();
    s.Wait(100);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const Step& step = c.steps[i];
      set.monitors = step.monitors;
      if (step.moved) set.placed[0] = *step.moved;
      set.log.clear();
      EXPECT_EQ(follow.Check(), !step.log.empty());
      EXPECT_EQ(set.log, step.log);
      EXPECT_EQ(set.placed, step.placed);
      ASSERT_EQ(form.MonitorRunners().size(), step.runners);
      if (step.runners == 0) continue;
      TRunOrbelscreen& other = *form.MonitorRunners()[0];
      if (c.mode == TMonitorMode::kSameShow) {
        EXPECT_EQ(other.PictureIndex(), form.Runner()->PictureIndex())
            << "a follower that came shows the main show's picture at once";
        EXPECT_FALSE(other.Timer().Enabled());
      } else {
        EXPECT_TRUE(other.Timer().Enabled()) << "a show of its own starts";
        s.Wait(100);
        EXPECT_EQ(other.PictureIndex(), 1) << "one picture further on";
      }
    }
    // A follower removed no longer follows: the main show goes on alone.
    s.Wait(s.setting.ImageInterval * 1000 + 100);
    EXPECT_FALSE(s.window.closed);
  }
}

// A window that cannot be opened is tried again at the next check.
TEST(FullscreenForm, MonitorWindowThatFailedIsTriedAgain) {
  Saver s;
  TFullscreenForm& form = s.Fullscreen();
  MemoryWindowSet set(s);
  const Rect primary = Rect::FromXYWH(0, 0, 1024, 768);
  const Rect right = Rect::FromXYWH(1024, 0, 800, 600);
  set.placed.push_back(primary);
  TMonitorFollow follow(TMonitorMode::kOwnShows, {{primary}}, form, set);
  form.FormShow();
  set.monitors = {{primary, true}, {right, false}};
  set.refuse = true;
  follow.Check();
  EXPECT_EQ(follow.Placed().size(), 1u);
  EXPECT_TRUE(form.MonitorRunners().empty());
  set.refuse = false;
  EXPECT_TRUE(follow.Check());
  EXPECT_EQ(set.placed, (std::vector<Rect>{primary, right}));
  EXPECT_EQ(form.MonitorRunners().size(), 1u);
  // Closed, the show starts nothing on a monitor that comes.
  s.Input(kClick);
  set.monitors.push_back({Rect::FromXYWH(1824, 0, 800, 600), false});
  follow.Check();
  EXPECT_EQ(form.MonitorRunners().size(), 1u);
}

}  // namespace
}  // namespace orbel::testing
