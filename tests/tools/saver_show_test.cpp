// The tool's screen beside the show runner: for one saver and two pictures,
// the runner's prepared pictures, its chosen style and its screen after the
// second transition must be exactly what orbeltool's screen gives (one
// table over captions from [captions] and from file names, background
// kinds, size modes, random placement and the preview). Then the tool's
// defaults: without --saver the settings are the reader's defaults, key by
// key, and every display option sets the field of its key.
#include "saver_show.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/random.h"
#include "components/application.h"
#include "hosts/headless/headless_window.h"
#include "platform/headless/headless_pump.h"
#include "platform/headless/virtual_ticks.h"
#include "saver/run_orbelscreen.h"
#include "saver/show_choices.h"
#include "support/memory_file_system.h"
#include "support/silent_music.h"

namespace orbeltool {
namespace {

namespace fs = std::filesystem;
using orbel::Bitmap;

// Folder of the shared test pictures, taken from the build's ORBEL_TEST_DATA_DIR.
const std::string kPictures = std::string(ORBEL_TEST_DATA_DIR) + "/pictures/";
// Both runs seed with this value just before their second picture, so their random choices from
// there on can match.
constexpr uint32_t kSeed = 4242;

using orbel::testing::SilentMusic;

// A saver folder on disk: Show.scr beside Show.002 with the given text.
class SaverFolder {
 public:
  // Named by process id, so the folder is made anew by each case and removed at the end of that
  // case's loop iteration.
  explicit SaverFolder(const std::string& settings) {
    dir_ = fs::temp_directory_path() / ("orbeltool-show-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // Show.scr gets a single zero byte; only Show.002's text matters.
    std::ofstream(dir_ / "Show.scr").put('\0');
    std::ofstream(dir_ / "Show.002") << settings;
  }
  ~SaverFolder() { fs::remove_all(dir_); }
  std::string Saver() const { return (dir_ / "Show.scr").string(); }

 private:
  fs::path dir_;
};

struct Prepared {
  Bitmap Picture;
  orbel::Rect Content;
};
// The prepared picture's pixels and the rectangle its content takes within them.
Prepared PreparedOf(orbel::TOrbelscreen& control) {
  return {control.Picture().Graphic()->Pixels, control.Preparation().ContentRect};
}

// args parsed as 'prepare' options (a failure stops at an empty parse).
ShowOptions Parsed(std::vector<std::string> args) {
  // The two positionals a prepare command line carries follow the options.
  args.insert(args.end(), {"a", "b"});
  orbel::Result<ShowOptions> options = ParseShowOptions(ShowCommand::kPrepare, args);
  EXPECT_TRUE(options) << options.Message();
  // On a failed parse the test goes on with empty options, and the failure is already recorded.
  return options ? std::move(*options) : ShowOptions{};
}

struct Shown {
  Prepared First, Second;
  orbel::TShowStyle Style = 0;
  Bitmap Screen;
};

// The runner on its own pump and clock: the first tick shows from, the
// second (with the generator seeded) loads to and runs its transition.
Shown RunnerShows(const std::string& saver, orbel::Size screen, orbel::TShowWindow window,
                  const std::vector<std::string>& args, const std::string& from,
                  const std::string& to) {
  orbel::platform::VirtualTicks ticks;
  orbel::platform::HeadlessPump pump(ticks);
  // Stays installed until after the inner scope has destroyed the runner, then set to none.
  orbel::Application().SetPump(&pump);
  orbel::TSaverSetting setting;
  orbel::TSettingsStore store(orbel::platform::SystemFileSystem(),
                              orbel::platform::SystemRegistry(),
                              orbel::platform::SystemShellNames(), setting);
  store.LoadSettings(saver);
  // The display options as the tool applies them over the saver's.
  for (const auto& apply : Parsed(args).Overrides) apply(setting);
  // Exactly the two pictures, and with RandomImage off the show takes them in order.
  setting.Pictures = {from, to};
  setting.RandomImage = false;

  Shown shown;
  {
    orbel::platform::HeadlessWindow host(screen.Width, screen.Height);
    SilentMusic music;
    orbel::TRunOrbelscreen runner(host, window,
                                  {store, orbel::platform::SystemFileSystem(), music, &ticks, {}});
    runner.Control().SetThreaded(false);
    // One timer interval then one pass of messages fires the timer once: the first tick shows
    // from.
    ticks.Sleep(runner.Timer().Interval());
    orbel::ProcessMessages();
    shown.First = PreparedOf(runner.Control());
    // Seeded between the two ticks, as ToolShows seeds between its two loads.
    orbel::ProcessRandom::Seed(kSeed);
    ticks.Sleep(runner.Timer().Interval());
    orbel::ProcessMessages();
    shown.Second = PreparedOf(runner.Control());
    shown.Style = runner.Control().Style();
    // Update before the copy, so the surface holds the screen after the transition.
    host.Update();
    shown.Screen = host.Surface();
  }
  orbel::Application().SetPump(nullptr);
  return shown;
}

// The same with the tool's screen, as 'orbeltool transition' drives it.
Shown ToolShows(const std::string& saver, orbel::Size screen, bool preview,
                std::vector<std::string> args, const std::string& from, const std::string& to) {
  // The saver and the preview flag come after the case's own options.
  args.insert(args.end(), {"--saver", saver});
  if (preview) args.push_back("--preview");
  orbel::Result<std::unique_ptr<ShowSettings>> settings = ShowSettings::Load(Parsed(args));
  if (!settings) {
    ADD_FAILURE() << settings.Message();
    return {};
  }
  SaverScreen tool(**settings, screen);
  EXPECT_TRUE(tool.SetUp());
  Shown shown;
  EXPECT_TRUE(tool.LoadPicture(from, ShowTurn::kFirst));
  shown.First = PreparedOf(tool.Control());
  // The first picture goes on the screen at once, without a transition.
  tool.ShowAtOnce();
  orbel::ProcessRandom::Seed(kSeed);
  EXPECT_TRUE(tool.LoadPicture(to, ShowTurn::kLater));
  shown.Second = PreparedOf(tool.Control());
  // The style is drawn from the saver's transitions with the same seeded generator, after the
  // second load.
  shown.Style = orbel::ChooseTransitionStyle((*settings)->Setting.Transitions, orbel::Random);
  // Progress reports are ignored.
  EXPECT_TRUE(tool.RunTransition(shown.Style, [](uint8_t) {}));
  shown.Screen = tool.Surface();
  return shown;
}

// Each case changes one area of the settings, and the runner and the tool must agree on both
// prepared pictures, their content rectangles, the style and the final screen.
TEST(ToolScreen, PreparesAndShowsWhatTheRunnerDoes) {
  struct Case {
    const char* label;
    const char* settings;  // Show.002
    std::vector<std::string> options;
    const char *from, *to;
    orbel::Size screen;
    bool preview = false;
  };
  // A four-bit palette picture used as the background picture in three cases.
  const std::string back = kPictures + "pal4.bmp";
  const Case cases[] = {
      {.label = "captions from [captions], entry of any case",
       .settings = "[Caption]\nPosition=1\nFontSize=12\n"
                   "[captions]\nPHOTO400.JPG=At sea\n",
       .options = {},
       .from = "photo400.jpg",
       .to = "rgb24.bmp",
       .screen = {160, 120}},
      {.label = "captions from file names, bold red at the top",
       .settings = "[Caption]\nPosition=4\nFontBold=1\n"
                   "FontColor=255\n",
       .options = {},
       .from = "rgb24.bmp",
       .to = "photo400.jpg",
       .screen = {200, 150}},
      {.label = "an empty entry: no caption",
       .settings = "[Caption]\nPosition=3\n[captions]\nrgb24.bmp=\n",
       .options = {},
       .from = "photo400.jpg",
       .to = "rgb24.bmp",
       .screen = {120, 90}},
      {.label = "hidden caption, options over the saver",
       .settings = "[Caption]\nPosition=2\nForceHide=1\n",
       .options = {"--caption-pos", "5", "--caption-xy", "3,4"},
       .from = "photo400.jpg",
       .to = "rgb24.bmp",
       .screen = {120, 90}},
      {.label = "size mode 1 on a colour, speed 1",
       .settings = "[Set]\nImageSize=1\nBackgroundColor=65280\n"
                   "EffectSpeed2=1\n",
       .options = {},
       .from = "photo400.jpg",
       .to = "transparent.gif",
       .screen = {100, 80}},
      {.label = "size mode 2, one style",
       .settings = "[Set]\nImageSize=2\n[Transitions]\n3=0\n",
       .options = {"--bold"},
       .from = "rgb24.bmp",
       .to = "two_sizes.ico",
       .screen = {90, 60}},
      {.label = "tiled background",
       .settings = "[Set]\nBackgroundColor=255\n[Caption]\nPosition=1\n",
       .options = {"--background", back, "--background-kind", "1"},
       .from = "photo400.jpg",
       .to = "rgb24.bmp",
       .screen = {150, 100}},
      {.label = "stretched background",
       .settings = "[Caption]\nPosition=3\n",
       .options = {"--background", back, "--background-kind", "2"},
       .from = "rgb24.bmp",
       .to = "photo400.jpg",
       .screen = {150, 100}},
      {.label = "random position from the second picture on, old picture cleared",
       .settings = "[Set]\nRandomPosition=1\nClearOldImage=1\n",
       .options = {},
       .from = "rgb24.bmp",
       .to = "pal8.bmp",
       .screen = {64, 48}},
      {.label = "preview: no caption, no background picture",
       .settings = "[Caption]\nPosition=1\n",
       .options = {"--background", back},
       .from = "photo400.jpg",
       .to = "rgb24.bmp",
       .screen = {80, 60},
       .preview = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const SaverFolder folder(c.settings);
    const std::string from = kPictures + c.from, to = kPictures + c.to;
    const Shown runner =
        RunnerShows(folder.Saver(), c.screen,
                    c.preview ? orbel::TShowWindow::kPreview : orbel::TShowWindow::kFullScreen,
                    c.options, from, to);
    // The tool runs after the runner has uninstalled its pump.
    const Shown tool = ToolShows(folder.Saver(), c.screen, c.preview, c.options, from, to);
    EXPECT_TRUE(tool.First.Picture == runner.First.Picture);
    EXPECT_EQ(tool.First.Content, runner.First.Content);
    EXPECT_TRUE(tool.Second.Picture == runner.Second.Picture);
    EXPECT_EQ(tool.Second.Content, runner.Second.Content);
    EXPECT_EQ(tool.Style, runner.Style);
    EXPECT_TRUE(tool.Screen == runner.Screen);
  }
}

// Without --saver, the settings are what the reader gives for a saver
// without a settings file, key by key.
TEST(ToolOptions, DefaultsAreTheSettingsDefaults) {
  orbel::testing::MemoryFileSystem files;
  orbel::testing::MapRegistry registry;
  orbel::testing::MapShellNames shell;
  orbel::TSaverSetting read;
  orbel::TSettingsStore store(files, registry, shell, read);
  // No settings file exists at this path, so the read leaves every key at the reader's default.
  store.LocateSettings("C:\\Savers\\None.scr");
  store.ReadSettings();

  // Only the positionals: no --saver and no display option.
  const orbel::Result<ShowOptions> options = ParseShowOptions(ShowCommand::kPrepare, {"a", "b"});
  ASSERT_TRUE(options);
  const orbel::Result<std::unique_ptr<ShowSettings>> tool = ShowSettings::Load(*options);
  ASSERT_TRUE(tool);
  // Each key holds a member pointer in a variant, and std::visit compares that field of both
  // settings.
  for (const orbel::SettingKey& key : orbel::SettingKeys()) {
    // A folder below the support folder, which nothing shown depends on.
    if (key.Rule == orbel::KeyRule::kBackgroundFolder) continue;
    SCOPED_TRACE(std::string(key.Section) + "/" + std::string(key.Key));
    std::visit([&](auto member) { EXPECT_EQ((*tool)->Setting.*member, read.*member); }, key.Member);
  }
  // The transitions are compared apart from the key loop.
  EXPECT_EQ((*tool)->Setting.Transitions, read.Transitions);
}

// Every display option writes the field of the key it names.
TEST(ToolOptions, EachOptionSetsItsKey) {
  // Each option's key is found by matching section and key name, and the ASSERT ends this option's
  // check when none matches.
  for (const SettingOption& option : SettingOptions()) {
    SCOPED_TRACE(std::string(option.Name));
    const orbel::SettingKey* key = nullptr;
    for (const orbel::SettingKey& k : orbel::SettingKeys())
      if (k.Section == option.Section && k.Key == option.Key) key = &k;
    ASSERT_NE(key, nullptr) << "no such key";
    const orbel::TSaverSetting defaults;
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(defaults.*member)>;
          std::vector<std::string> args{std::string(option.Name)};
          T wanted{};
          // A bool is given as the opposite of its default, written as name=1 or name=0.
          if constexpr (std::is_same_v<T, bool>) {
            wanted = !(defaults.*member);
            args.back() += wanted ? "=1" : "=0";
          } else if constexpr (std::is_same_v<T, std::string>) {
            // A string goes in the next argument.
            wanted = "Lucida";
            args.push_back(wanted);
          } else if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, int32_t>) {
            // Numbers take Max unless the default already is Max, then Min. With a default of 10
            // and a Max of 72, 72 is passed.
            const int32_t v = defaults.*member == option.Max ? option.Min : option.Max;
            wanted = static_cast<T>(v);
            args.push_back(std::to_string(v));
          } else {
            // Any other field type fails this option.
            FAIL() << "not a single value";
          }
          args.insert(args.end(), {"a", "b"});
          const orbel::Result<ShowOptions> o = ParseShowOptions(ShowCommand::kPrepare, args);
          ASSERT_TRUE(o) << o.Message();
          // Applied to fresh default settings, so the field can only have changed through this
          // option.
          orbel::TSaverSetting s;
          for (const auto& apply : o->Overrides) apply(s);
          EXPECT_EQ(s.*member, wanted);
        },
        key->Member);
  }
}

}  // namespace
}  // namespace orbeltool
