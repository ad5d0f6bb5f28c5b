// The show runner on the headless platform: a saver folder in memory, a
// message pump whose timers run on a clock the test moves, the process
// generator, and pictures that are solid 8 x 6 bitmaps of one colour each,
// so the colour in the middle of the window tells which one is shown.
//
// Transitions run on the user-interface thread here (deterministic clock
// reads, so a random order replays); one test runs them on their worker as
// the saver does.
#include "saver/run_orbelscreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include "base/random.h"
#include "codecs/bmp_io.h"
#include "components/application.h"
#include "hosts/headless/headless_window.h"
#include "saver/deal_file.h"
#include "saver/picture_scrambling.h"
#include "saver/show_choices.h"
#include "support/memory_file_system.h"
#include "support/silent_music.h"
#include "support/virtual_pump.h"

namespace orbel::testing {
namespace {

constexpr char kExe[] = "C:\\Savers\\Show.scr";
constexpr char kDir[] = "C:\\Savers\\";
constexpr char kSettingsFile[] = "C:\\Savers\\Show.002";
constexpr TColor kHostColor = 0x00010101, kBackColor = 0x00203040;
constexpr TColor kRed = 0x000000FF, kGreen = 0x0000FF00, kBlue = 0x00FF0000, kWhite = 0x00FFFFFF;

std::string PictureBytes(TColor color) {
  Bitmap b(8, 6);
  b.Fill(Bgr::FromColor(color));
  const std::vector<uint8_t> bytes = EncodeBmp24(b);
  return std::string(bytes.begin(), bytes.end());
}

using MusicSpy = SilentMusic;

enum class TThreadMode { kUserInterfaceThread, kWorker };

// A saver folder, a 16 x 12 window and a pump on a virtual clock, installed
// for the show's lifetime (one show at a time).
class Show {
 public:
  explicit Show(uint32_t clockStart = 1000) : clock(clockStart) {
    store.LocateSettings(kExe);
    setting.BackgroundColor = kBackColor;
  }
  ~Show() { runner.reset(); }

  // A picture file beside the saver, listed in Pictures.
  void AddPicture(const std::string& name, TColor color) {
    files.AddFile(kDir + name, PictureBytes(color));
    setting.Pictures.push_back(kDir + name);
  }
  void Start(TShowWindow window = TShowWindow::kFullScreen,
             TThreadMode mode = TThreadMode::kUserInterfaceThread, int32_t showOffset = 0) {
    runner = std::make_unique<TRunOrbelscreen>(
        window_, window, TShowServices{store, files, music, &ticks, dealFile}, showOffset);
    runner->Control().SetThreaded(mode == TThreadMode::kWorker);
  }
  // Lets the timer's period pass and the tick's transition run to its end.
  void Cycle() {
    ticks.Sleep(runner->Timer().Interval());
    ProcessMessages();
    ASSERT_TRUE(PumpUntilIdle());
  }
  bool PumpUntilIdle() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (runner->Control().Busy()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      ProcessMessages();
      std::this_thread::yield();
    }
    return true;
  }
  // The colour in the middle of the window, once it has painted what is
  // pending.
  TColor Shown() {
    window_.Update();
    const Bgr p = window_.Surface().Pixel(8, 6);
    return TColor{p.R} | TColor{p.G} << 8 | TColor{p.B} << 16;
  }
  TPreparationOptions& Options() { return runner->Control().Preparation().Options; }

  VirtualPump clock;
  platform::VirtualTicks& ticks = clock.ticks;
  MemoryFileSystem files;
  MapRegistry registry;
  MapShellNames shell;
  TSaverSetting setting;
  TSettingsStore store{files, registry, shell, setting};
  MusicSpy music;
  std::string dealFile;
  std::unique_ptr<TRunOrbelscreen> runner;

 private:
  platform::HeadlessWindow window_{16, 12, kHostColor};
};

TEST(Runner, CreationSetsUpTheControlAndTheFirstTick) {
  for (const TShowWindow window : {TShowWindow::kFullScreen, TShowWindow::kPreview}) {
    const bool preview = window == TShowWindow::kPreview;
    SCOPED_TRACE(preview ? "preview" : "full screen");
    Show show;
    show.AddPicture("a.bmp", kRed);
    show.setting.MediaPlayerMp3 = true;
    show.setting.EffectSpeed2 = 1;
    show.Start(window);
    TRunOrbelscreen& r = *show.runner;
    TOrbelscreen& c = r.Control();
    EXPECT_EQ(c.BoundsRect(), (Rect{0, 0, 16, 12}));
    EXPECT_EQ(c.Align(), alClient);
    EXPECT_EQ(c.Color(), kBackColor);
    EXPECT_EQ(c.Step(), 10);
    EXPECT_EQ(show.Options().PreviewMode, preview);
    EXPECT_TRUE(show.music.mp3ToMediaPlayer);
    EXPECT_EQ(r.IsPreview(), preview);
    EXPECT_EQ(r.PictureIndex(), -1);
    EXPECT_EQ(r.FileName(), "");
    EXPECT_TRUE(r.FirstPicture());

    // The first tick comes 100 ms after creation.
    show.ticks.Sleep(90);
    ProcessMessages();
    EXPECT_TRUE(r.FirstPicture());
    EXPECT_TRUE(r.Timer().Enabled());
    show.ticks.Sleep(10);
    ProcessMessages();
    EXPECT_FALSE(r.FirstPicture());
    EXPECT_EQ(r.PictureIndex(), 0);
    EXPECT_EQ(show.Shown(), kRed);
    EXPECT_EQ(r.Timer().Interval(), 3000u);
    EXPECT_TRUE(r.Timer().Enabled()) << "the transition's completion starts the interval";
  }
}

TEST(Runner, PictureOrders) {
  struct Case {
    const char* label;
    int count;
    bool random;
    std::vector<int32_t> order;  // empty: random, no immediate repeat, all shown
  };
  const Case cases[] = {
      {"in order, 3", 3, false, {0, 1, 2, 0, 1, 2, 0}},
      {"in order, 1", 1, false, {0, 0, 0}},
      {"random, 1", 1, true, {0, 0, 0}},
      {"random, 2", 2, true, {}},
      {"random, 3", 3, true, {}},
  };
  const TColor colors[] = {kRed, kGreen, kBlue};
  for (const Case& c : cases) {
    for (const uint32_t clock : {1000u, 7777u, 123456u}) {
      SCOPED_TRACE(::testing::Message() << c.label << ", clock " << clock);
      Show show(clock);
      show.setting.RandomImage = c.random;
      for (int i = 0; i < c.count; ++i)
        show.AddPicture("p" + std::to_string(i) + ".bmp", colors[i]);
      show.Start();
      std::vector<int32_t> order;
      for (int i = 0; i < 12; ++i) {
        show.Cycle();
        const int32_t index = show.runner->PictureIndex();
        order.push_back(index);
        ASSERT_EQ(show.runner->FileName(), show.setting.Pictures.at(static_cast<size_t>(index)));
        ASSERT_EQ(show.Shown(), colors[index]);
      }
      if (!c.order.empty()) {
        order.resize(c.order.size());
        EXPECT_EQ(order, c.order);
        continue;
      }
      for (size_t i = 1; i < order.size(); ++i) {
        ASSERT_NE(order[i], order[i - 1]) << "at " << i;
      }
      EXPECT_EQ(std::set<int32_t>(order.begin(), order.end()).size(), static_cast<size_t>(c.count));
    }
  }
}

constexpr char kDealFile[] = "C:\\Users\\me\\AppData\\Local\\ImageSaver\\Show.deal";

// NoRepeat over three rounds of four pictures, the show ended and started
// again in the middle of the second round: every round shows each picture
// once, none comes twice in a row, and the second run goes on with the
// deal the first one kept. A kept file that cannot be used (damaged, made
// for another list) is replaced by a new deal; one that cannot be read or
// written leaves each run to deal for itself (a read-only deal of this very
// list would otherwise start every run alike), and a read-only one stays as
// it was.
TEST(Runner, NoRepeatDealsRoundsAndKeepsThemBetweenRuns) {
  enum class Kept { kNone, kDamaged, kOtherList, kUnreadable, kReadOnly };
  const TDeal otherList{.List = 1, .Count = 4, .Seed = 3, .Position = 2};
  for (const Kept kept :
       {Kept::kNone, Kept::kDamaged, Kept::kOtherList, Kept::kUnreadable, Kept::kReadOnly}) {
    for (const uint32_t clock : {1000u, 54321u}) {
      SCOPED_TRACE(::testing::Message()
                   << "kept state " << static_cast<int>(kept) << ", clock " << clock);
      MemoryFileSystem files;
      if (kept == Kept::kDamaged) files.AddFile(kDealFile, "[Deal]\nList=zz\n");
      if (kept == Kept::kOtherList || kept == Kept::kUnreadable)
        files.AddFile(kDealFile, SerializeDeal(otherList));
      // A deal of this very list, half dealt: read-only, it is not continued.
      if (kept == Kept::kReadOnly)
        files.AddFile(
            kDealFile,
            SerializeDeal({.List = HashPictureList({"C:\\Savers\\a.bmp", "C:\\Savers\\b.bmp",
                                                    "C:\\Savers\\c.bmp", "C:\\Savers\\d.bmp"}),
                           .Count = 4,
                           .Seed = 3,
                           .Position = 2}));
      if (kept == Kept::kUnreadable) files.unreadable.insert(kDealFile);
      if (kept == Kept::kReadOnly) files.readOnly.insert(kDealFile);
      const std::string before = files.Bytes(kDealFile);

      // One run of six pictures on the files as the last run left them.
      TItemList list;
      const auto run = [&](uint32_t runClock) {
        Show show(runClock);
        show.files = files;
        show.dealFile = kDealFile;
        show.setting.NoRepeat = true;
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"}) show.AddPicture(name, kRed);
        list = show.setting.Pictures;
        show.Start();
        std::vector<int32_t> order;
        for (int i = 0; i < 6; ++i) {
          show.Cycle();
          order.push_back(show.runner->PictureIndex());
        }
        files = show.files;
        return order;
      };
      std::vector<int32_t> order = run(clock);
      const Result<TDeal> keptAfterFirst = LoadDeal(files, kDealFile, list);
      const std::vector<int32_t> second = run(clock + 17);
      order.insert(order.end(), second.begin(), second.end());

      const bool keeps = kept == Kept::kNone || kept == Kept::kDamaged || kept == Kept::kOtherList;
      // (The read-only file still holds its deal; it is just not continued.)
      if (kept != Kept::kReadOnly) {
        ASSERT_EQ(keptAfterFirst.Ok(), keeps);
      }
      if (keeps) {
        // The first run stopped after two pictures of its second round; the
        // second run shows the other two of that very deal.
        EXPECT_EQ(keptAfterFirst->Position, 2);
        const std::vector<int32_t> rest = DealOrder(*keptAfterFirst);
        EXPECT_EQ(order[6], rest[2]);
        EXPECT_EQ(order[7], rest[3]);
        for (size_t i = 1; i < order.size(); ++i) {
          ASSERT_NE(order[i], order[i - 1]) << "at " << i;
        }
        for (size_t round = 0; round < 12; round += 4)
          EXPECT_EQ(std::set<int32_t>(order.begin() + round, order.begin() + round + 4).size(), 4u)
              << "round from " << round;
      } else {
        for (size_t from : {0u, 6u}) {
          EXPECT_EQ(std::set<int32_t>(order.begin() + from, order.begin() + from + 4).size(), 4u);
          for (size_t i = from + 1; i < from + 6; ++i) {
            ASSERT_NE(order[i], order[i - 1]) << i;
          }
        }
      }
      if (kept == Kept::kReadOnly) {
        EXPECT_EQ(files.Bytes(kDealFile), before);
      }
    }
  }
}

// Without NoRepeat nothing is kept and the random order is the classic
// one; with NoRepeat but without RandomImage the list order stays; the
// preview deals for itself and keeps nothing.
TEST(Runner, NoDealKeptWithoutNoRepeatOrInThePreview) {
  struct Case {
    const char* label;
    bool noRepeat;
    bool random;
    TShowWindow window;
  };
  const Case cases[] = {
      {"classic random", false, true, TShowWindow::kFullScreen},
      {"no repeat in list order", true, false, TShowWindow::kFullScreen},
      {"no repeat in the preview", true, true, TShowWindow::kPreview},
  };
  const auto run = [](const Case& c, const std::string& dealFile, bool& kept) {
    Show show(4242);
    show.dealFile = dealFile;
    show.setting.NoRepeat = c.noRepeat;
    show.setting.RandomImage = c.random;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) show.AddPicture(name, kRed);
    show.Start(c.window);
    std::vector<int32_t> order;
    for (int i = 0; i < 9; ++i) {
      show.Cycle();
      order.push_back(show.runner->PictureIndex());
    }
    kept = show.files.FileExists(kDealFile);
    return order;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    bool kept = false;
    const std::vector<int32_t> order = run(c, kDealFile, kept);
    EXPECT_FALSE(kept);
    if (!c.noRepeat) {
      // The same clock without a deal file at all: the very same order.
      bool unused = false;
      EXPECT_EQ(run(c, "", unused), order);
    }
    if (!c.random) {
      EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 0, 1, 2, 0, 1, 2}));
    }
    if (c.window == TShowWindow::kPreview) {
      EXPECT_EQ(std::set<int32_t>(order.begin(), order.begin() + 3).size(), 3u);
    }
  }
}

// Keys: a step shows its picture at once with a transition; a step back
// returns to the picture shown before, and steps forward go through what
// was shown before choosing anew; a paused show stays on its picture until
// resumed (steps still work), then the interval runs again.
TEST(Runner, KeysStepBackAndForthAndPause) {
  Show show;
  show.setting.Keys = true;
  show.setting.RandomImage = false;
  show.AddPicture("r.bmp", kRed);
  show.AddPicture("g.bmp", kGreen);
  show.AddPicture("b.bmp", kBlue);
  show.Start();
  TRunOrbelscreen& r = *show.runner;
  show.Cycle();
  ASSERT_EQ(r.PictureIndex(), 0);
  const TColor colors[] = {kRed, kGreen, kBlue};
  const auto step = [&](bool forward, int32_t want) {
    r.Control().SetStyle(0);
    forward ? r.ShowNext() : r.ShowPrevious();
    ASSERT_TRUE(show.PumpUntilIdle());
    EXPECT_NE(r.Control().Style(), 0) << "a transition style brings the picture";
    EXPECT_EQ(r.PictureIndex(), want);
    EXPECT_EQ(show.Shown(), colors[want]);
    EXPECT_TRUE(r.Timer().Enabled());
    EXPECT_EQ(r.Timer().Interval(), 3000u);
  };
  step(true, 1);
  step(false, 0);
  r.Control().SetStyle(0);
  r.ShowPrevious();  // nothing before the first picture
  EXPECT_EQ(r.Control().Style(), 0);
  EXPECT_EQ(r.PictureIndex(), 0);
  step(true, 1);  // forward through what was shown
  step(true, 2);  // then new pictures
  step(true, 0);
  step(false, 2);
  // A tick after a step back also goes forward through what was shown.
  show.Cycle();
  EXPECT_EQ(r.PictureIndex(), 0);

  r.SetPaused(true);
  EXPECT_TRUE(r.Paused());
  EXPECT_FALSE(r.Timer().Enabled());
  show.ticks.Sleep(30000);
  ProcessMessages();
  EXPECT_EQ(r.PictureIndex(), 0);
  r.ShowNext();
  ASSERT_TRUE(show.PumpUntilIdle());
  EXPECT_EQ(r.PictureIndex(), 1);
  EXPECT_FALSE(r.Timer().Enabled()) << "still paused after a step";
  r.SetPaused(false);
  EXPECT_TRUE(r.Timer().Enabled());
  show.Cycle();
  EXPECT_EQ(r.PictureIndex(), 2);
}

// Steps back follow what was shown also in the random orders; the preview,
// and a show without Keys, are not steered at all.
TEST(Runner, KeysFollowTheShownOrderAndAreIgnoredElsewhere) {
  for (const bool noRepeat : {false, true}) {
    SCOPED_TRACE(noRepeat ? "no repeat" : "random");
    Show show;
    show.setting.Keys = true;
    show.setting.NoRepeat = noRepeat;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"})
      show.AddPicture(name, kRed);
    show.Start();
    std::vector<int32_t> shown;
    for (int i = 0; i < 6; ++i) {
      show.Cycle();
      shown.push_back(show.runner->PictureIndex());
    }
    for (int i = 4; i >= 0; --i) {
      show.runner->ShowPrevious();
      ASSERT_TRUE(show.PumpUntilIdle());
      EXPECT_EQ(show.runner->PictureIndex(), shown[static_cast<size_t>(i)]);
    }
  }
  struct Case {
    const char* label;
    bool keys;
    TShowWindow window;
  };
  for (const Case& c : {Case{"preview", true, TShowWindow::kPreview},
                        Case{"without Keys", false, TShowWindow::kFullScreen}}) {
    SCOPED_TRACE(c.label);
    Show show;
    show.setting.Keys = c.keys;
    show.setting.RandomImage = false;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) show.AddPicture(name, kRed);
    show.Start(c.window);
    show.Cycle();
    show.Cycle();
    show.runner->ShowNext();
    show.runner->ShowPrevious();
    show.runner->SetPaused(true);
    EXPECT_FALSE(show.runner->Control().Busy());
    EXPECT_FALSE(show.runner->Paused());
    EXPECT_EQ(show.runner->PictureIndex(), 1);
    EXPECT_TRUE(show.runner->Timer().Enabled());
  }
}

// The random order is re-seeded from the clock at every choice: whatever
// else draws from the generator in between, the same clock gives the same
// order, and another clock another one.
TEST(Runner, RandomOrderFollowsTheClock) {
  const auto run = [](uint32_t clock, bool disturb) {
    Show show(clock);
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"}) show.AddPicture(name, kRed);
    show.Start();
    std::vector<int32_t> order;
    for (int i = 0; i < 16; ++i) {
      if (disturb) ProcessRandom::Seed(static_cast<uint32_t>(i) * 2654435761u);
      show.Cycle();
      order.push_back(show.runner->PictureIndex());
    }
    return order;
  };
  const std::vector<int32_t> plain = run(5000, false);
  EXPECT_EQ(run(5000, true), plain);
  EXPECT_NE(run(5001, false), plain);
}

TEST(Runner, Captions) {
  struct Case {
    const char* label;
    const char* picture;
    const char* section;  // the settings file
    bool forceHide;
    uint8_t position;
    TShowWindow window;
    const char* caption;
    const char* line;  // drawn with CaptionTemplate={caption}/{n}/{count}
  };
  constexpr auto kFull = TShowWindow::kFullScreen;
  const Case cases[] = {
      {.label = "no entry: the name",
       .picture = "photo.bmp",
       .section = "[Set]\n",
       .forceHide = false,
       .position = 3,
       .window = kFull,
       .caption = "photo",
       .line = "photo/1/1"},
      {.label = "no settings file",
       .picture = "photo.bmp",
       .section = nullptr,
       .forceHide = false,
       .position = 3,
       .window = kFull,
       .caption = "photo",
       .line = "photo/1/1"},
      {.label = "entry, case ignored",
       .picture = "Photo.BMP",
       .section = "[Captions]\nPHOTO.bmp= At sea \n",
       .forceHide = false,
       .position = 3,
       .window = kFull,
       .caption = "At sea",
       .line = "At sea/1/1"},
      {.label = "entry of another picture",
       .picture = "photo.bmp",
       .section = "[captions]\nother.bmp=x\n",
       .forceHide = false,
       .position = 3,
       .window = kFull,
       .caption = "photo",
       .line = "photo/1/1"},
      {.label = "empty entry: none",
       .picture = "photo.bmp",
       .section = "[captions]\nphoto.bmp=\n",
       .forceHide = false,
       .position = 3,
       .window = kFull,
       .caption = "",
       .line = "/1/1"},
      {.label = "force hidden",
       .picture = "photo.bmp",
       .section = "[captions]\nphoto.bmp=x\n",
       .forceHide = true,
       .position = 3,
       .window = kFull,
       .caption = "",
       .line = ""},
      {.label = "position 0",
       .picture = "photo.bmp",
       .section = "[captions]\nphoto.bmp=x\n",
       .forceHide = false,
       .position = 0,
       .window = kFull,
       .caption = "",
       .line = ""},
      {.label = "preview",
       .picture = "photo.bmp",
       .section = "[captions]\nphoto.bmp=x\n",
       .forceHide = false,
       .position = 3,
       .window = TShowWindow::kPreview,
       .caption = "",
       .line = ""},
  };
  // Without a template the caption drawn is exactly the classic one; with
  // one, the same rules hide it.
  for (const char* text : {"", "{caption}/{n}/{count}"})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.label) + " " + text);
      Show show;
      if (c.section) show.files.AddFile(kSettingsFile, c.section);
      show.setting.CaptionForceHide = c.forceHide;
      show.setting.CaptionPosition = c.position;
      show.setting.CaptionTemplate = text;
      show.AddPicture(c.picture, kRed);
      show.Start(c.window);
      show.Options().CaptionText = "stale";
      show.Options().CaptionTemplate = "stale";
      show.Cycle();
      EXPECT_EQ(show.runner->FileName(), std::string(kDir) + c.picture);
      EXPECT_EQ(show.Options().CaptionText, c.caption);
      EXPECT_EQ(show.runner->Control().Preparation().CaptionLine(), *text ? c.line : c.caption);
    }
}

TEST(Runner, SplashFirstAtOnceThenTheListWithARandomStyle) {
  struct Case {
    const char* label;
    bool showSplash, splashExists;
    bool splashShown;
  };
  const Case cases[] = {
      {"splash", true, true, true},
      {"splash off", false, true, false},
      {"splash missing", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Show show;
    show.setting.ShowSplash = c.showSplash;
    show.setting.SplashImage = "splash.bmp";  // found beside the saver
    if (c.splashExists) show.files.AddFile(std::string(kDir) + "splash.bmp", PictureBytes(kWhite));
    show.setting.CaptionPosition = 3;
    show.setting.Transitions.reset();
    show.setting.Transitions.set(42).set(77);
    show.AddPicture("a.bmp", kRed);
    show.Start();
    TRunOrbelscreen& r = *show.runner;
    show.Cycle();
    if (c.splashShown) {
      EXPECT_EQ(show.Shown(), kWhite);
      EXPECT_EQ(r.Control().Style(), 0);
      EXPECT_EQ(r.PictureIndex(), -1);
      EXPECT_EQ(r.FileName(), "");
      EXPECT_EQ(show.Options().CaptionText, "") << "the splash has no caption";
      EXPECT_EQ(show.setting.SplashImage, std::string(kDir) + "splash.bmp");
      EXPECT_EQ(r.Timer().Interval(), 3000u);
      show.Cycle();
    }
    EXPECT_EQ(show.Shown(), kRed);
    EXPECT_EQ(r.PictureIndex(), 0);
    EXPECT_EQ(show.Options().CaptionText, "a");
    EXPECT_TRUE(r.Control().Style() == 42 || r.Control().Style() == 77) << +r.Control().Style();
    show.Cycle();
    EXPECT_EQ(show.Shown(), kRed) << "the splash comes only once";
  }
}

TEST(Runner, SpeedTable) {
  struct Case {
    int32_t speed;
    uint16_t step, delay;
  };
  for (const Case& c :
       {Case{1, 10, 1}, Case{2, 6, 20}, Case{5, 1, 30}, Case{0, 4, 30}, Case{9, 4, 30}}) {
    SCOPED_TRACE(::testing::Message() << "EffectSpeed2 " << c.speed);
    Show show;
    show.setting.EffectSpeed2 = c.speed;
    show.Start();
    EXPECT_EQ(show.runner->Control().Step(), c.step);
    EXPECT_EQ(show.runner->Control().Delay(), c.delay);
  }
}

TEST(Runner, StylesRandomPositionAndClearOldImage) {
  struct Case {
    const char* label;
    std::vector<size_t> enabled;
    bool clearOld;
    TShowStyle style;   // of every transition
    TColor oldPicture;  // what the second transition starts from
  };
  const Case cases[] = {
      {.label = "none enabled: instant",
       .enabled = {},
       .clearOld = false,
       .style = 0,
       .oldPicture = kRed},
      {.label = "only 42", .enabled = {42}, .clearOld = false, .style = 42, .oldPicture = kRed},
      {.label = "clear the old picture",
       .enabled = {42},
       .clearOld = true,
       .style = 42,
       .oldPicture = kBackColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Show show;
    show.setting.Transitions.reset();
    for (const size_t s : c.enabled) show.setting.Transitions.set(s);
    show.setting.ClearOldImage = c.clearOld;
    show.setting.RandomImage = false;
    show.setting.RandomPosition = true;
    show.AddPicture("a.bmp", kRed);
    show.AddPicture("b.bmp", kGreen);
    show.Start();
    TOrbelscreen& control = show.runner->Control();
    // The middle of what the window showed where each transition's picture
    // lies, seen at its first frame.
    std::vector<TColor> old;
    bool seen = false;
    control.OnProgress = [&](TCustomOrbelscreen*) {
      if (seen || !control.OldBitmap()) return;
      const Bitmap& b = control.OldBitmap()->Pixels();
      const Bgr p = b.Pixel(b.Width() / 2, b.Height() / 2);
      old.push_back(TColor{p.R} | TColor{p.G} << 8 | TColor{p.B} << 16);
      seen = true;
    };
    std::vector<int32_t> widths;
    for (int i = 0; i < 3; ++i) {
      seen = false;
      show.Cycle();
      EXPECT_EQ(control.Style(), c.style);
      EXPECT_FALSE(control.Reverse());
      widths.push_back(control.Picture().Width());
    }
    ASSERT_EQ(old.size(), 3u);
    EXPECT_EQ(old[1], c.oldPicture);
    // RandomPosition reaches the control when the first transition starts,
    // after the first picture was prepared: that one keeps its own size and
    // is centred, the later ones are placed on a control-sized background.
    EXPECT_EQ(widths, (std::vector<int32_t>{8, 16, 16}));
  }
}

TEST(Runner, FailuresKeepTheShowGoing) {
  // "-" a missing file, "x" a file that does not decode.
  struct Case {
    const char* label;
    std::vector<const char*> list;
    std::vector<TColor> shown;
  };
  const Case cases[] = {
      {"missing in the middle", {"a", "-", "b"}, {kRed, kRed, kGreen, kRed}},
      {"broken in the middle", {"a", "x", "b"}, {kRed, kRed, kGreen, kRed}},
      {"broken first", {"x", "a"}, {kBackColor, kRed, kRed, kRed}},
      {"missing first", {"-", "a"}, {kBackColor, kRed, kRed, kRed}},
      {"all broken", {"x", "-"}, {kBackColor, kBackColor, kBackColor, kBackColor}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Show show;
    show.setting.RandomImage = false;
    int n = 0;
    for (const char* item : c.list) {
      const std::string name = "p" + std::to_string(n++) + ".bmp";
      if (item[0] == 'x') show.files.AddFile(kDir + name, "BM broken");
      if (item[0] == 'a' || item[0] == 'b') {
        show.AddPicture(name, item[0] == 'a' ? kRed : kGreen);
        continue;
      }
      show.setting.Pictures.push_back(kDir + name);
    }
    show.Start();
    std::vector<TColor> shown;
    for (size_t i = 0; i < c.shown.size(); ++i) {
      show.Cycle();
      shown.push_back(show.Shown());
      EXPECT_TRUE(show.runner->Timer().Enabled()) << "cycle " << i;
    }
    EXPECT_EQ(shown, c.shown);
  }
}

// The next picture is read while the current one stands; what happens to
// its file before its turn counts as if it were read then: rewritten shows
// the new picture, removed leaves the one shown, in either order of the
// list and with pictures kept scrambled.
TEST(Runner, APictureChangedOrGoneBeforeItsTurnIsShownAsItIsThen) {
  enum class Change { kNone, kRewritten, kRemoved };
  struct Case {
    const char* label;
    Change change;
    TColor shown;
  };
  const Case cases[] = {
      {"unchanged", Change::kNone, kGreen},
      {"rewritten", Change::kRewritten, kBlue},
      {"removed", Change::kRemoved, kRed},
  };
  for (const Case& c : cases) {
    for (const bool random : {false, true}) {
      for (const bool scrambled : {false, true}) {
        SCOPED_TRACE(::testing::Message() << c.label << (random ? ", random" : ", in order")
                                          << (scrambled ? ", scrambled" : ""));
        Show show;
        show.setting.RandomImage = random;
        show.setting.ImageEncrypt = scrambled;
        const auto bytes = [scrambled](TColor color) {
          std::string b = PictureBytes(color);
          if (scrambled) ScramblePictureBytes(b);
          return b;
        };
        for (const char* name : {"a.bmp", "b.bmp"}) {
          show.files.AddFile(kDir + std::string(name), bytes(name[0] == 'a' ? kRed : kGreen));
          show.setting.Pictures.push_back(kDir + std::string(name));
        }
        show.Start();
        // Two pictures: the random order alternates too. Cycle until a.
        const std::string next = kDir + std::string("b.bmp");
        int readsBefore = 0;
        do {
          readsBefore = show.files.ReadsOf(next);
          show.Cycle();
        } while (show.runner->PictureIndex() != 0);
        ASSERT_EQ(show.Shown(), kRed);
        // b is read while a stands; the change comes after that.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (show.files.ReadsOf(next) == readsBefore && std::chrono::steady_clock::now() < limit)
          std::this_thread::yield();
        ASSERT_GT(show.files.ReadsOf(next), readsBefore) << "read ahead";
        if (c.change == Change::kRewritten) show.files.AddFile(next, bytes(kBlue));
        if (c.change == Change::kRemoved) show.files.RemoveFile(next);
        show.Cycle();
        EXPECT_EQ(show.Shown(), c.shown);
      }
    }
  }
}

TEST(Runner, EmptyListShowsOnlyTheColour) {
  Show show;
  show.setting.ShowSplash = true;
  show.setting.SplashImage = "splash.bmp";
  show.files.AddFile(std::string(kDir) + "splash.bmp", PictureBytes(kWhite));
  show.Start();
  show.Cycle();
  EXPECT_FALSE(show.runner->Timer().Enabled()) << "nothing will ever be shown";
  EXPECT_TRUE(show.runner->FirstPicture());
  EXPECT_EQ(show.Shown(), kBackColor);
}

TEST(Runner, IntervalRunsFromTheEndOfTheTransition) {
  Show show;
  show.setting.RandomImage = false;
  show.setting.ImageInterval = 2;
  show.AddPicture("a.bmp", kRed);
  show.AddPicture("b.bmp", kGreen);
  show.Start();
  show.Cycle();
  ASSERT_EQ(show.runner->PictureIndex(), 0);
  // A transition takes 750 ms here (25 frames of 30 ms): counted from its
  // start, the interval would be over 1250 ms after its end.
  show.ticks.Sleep(1900);
  ProcessMessages();
  EXPECT_EQ(show.runner->PictureIndex(), 0);
  show.ticks.Sleep(100);
  ProcessMessages();
  EXPECT_EQ(show.runner->PictureIndex(), 1);
  EXPECT_EQ(show.Shown(), kGreen);
}

// The machine sleeps for hours (the tick count jumps) while the picture
// waits for its interval, or in the middle of a transition on either
// thread, also across the wrap of the 32-bit counter: the show starts one
// transition for the whole jump at most, a transition in progress ends
// normally, and from then on the interval holds again.
TEST(Runner, AJumpOfTheClockStartsOneTransitionThenKeepsTheInterval) {
  enum class When : uint8_t { kWaiting, kMidTransition };
  struct Case {
    uint32_t clockStart;
    When when;
    TThreadMode mode;
  };
  constexpr uint32_t kHours3 = 3 * 3600 * 1000;
  constexpr uint32_t kNearWrap = UINT32_MAX - 2000;
  using enum TThreadMode;
  const Case cases[] = {
      {.clockStart = 1000, .when = When::kWaiting, .mode = kUserInterfaceThread},
      {.clockStart = 1000, .when = When::kWaiting, .mode = kWorker},
      {.clockStart = 1000, .when = When::kMidTransition, .mode = kUserInterfaceThread},
      {.clockStart = 1000, .when = When::kMidTransition, .mode = kWorker},
      {.clockStart = kNearWrap, .when = When::kWaiting, .mode = kUserInterfaceThread},
      {.clockStart = kNearWrap, .when = When::kMidTransition, .mode = kWorker},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.clockStart) +
                 (c.when == When::kWaiting ? " waiting" : " mid-transition") +
                 (c.mode == kWorker ? " worker" : " user-interface thread"));
    Show show(c.clockStart);
    show.setting.RandomImage = false;
    show.setting.ImageInterval = 2;
    show.AddPicture("a.bmp", kRed);
    show.AddPicture("b.bmp", kGreen);
    show.AddPicture("c.bmp", kBlue);
    show.Start(TShowWindow::kFullScreen, c.mode);
    show.Cycle();
    ASSERT_EQ(show.runner->PictureIndex(), 0);

    std::vector<uint8_t> positions;
    TOrbelscreen& control = show.runner->Control();
    control.OnProgress = [&](TCustomOrbelscreen* s) {
      positions.push_back(s->Progress());
      if (c.when == When::kMidTransition && s->Progress() == 40) show.ticks.Advance(kHours3);
    };
    if (c.when == When::kWaiting)
      show.ticks.Advance(kHours3);
    else
      show.ticks.Sleep(2000);  // the interval: the next transition starts
    for (int i = 0; i < 5; ++i) {
      ProcessMessages();
      ASSERT_TRUE(show.PumpUntilIdle());
    }
    EXPECT_EQ(show.runner->PictureIndex(), 1) << "one transition for the jump";
    EXPECT_EQ(show.Shown(), kGreen);
    EXPECT_EQ(positions.back(), 100);
    // Every frame: the start, then Step 4 (the default speed) to 100.
    std::vector<uint8_t> everyFrame{0};
    for (uint8_t p = 4; p <= 100; p += 4) everyFrame.push_back(p);
    EXPECT_EQ(positions, everyFrame);
    EXPECT_TRUE(show.runner->Timer().Enabled());
    EXPECT_EQ(show.runner->Timer().Interval(), 2000u);

    // The interval again, counted from the end of that transition.
    show.ticks.Sleep(1900);
    ProcessMessages();
    EXPECT_EQ(show.runner->PictureIndex(), 1);
    show.ticks.Sleep(100);
    ProcessMessages();
    ASSERT_TRUE(show.PumpUntilIdle());
    EXPECT_EQ(show.runner->PictureIndex(), 2);
    EXPECT_EQ(show.Shown(), kBlue);
  }
}

TEST(Runner, IntervalZeroStaysOnTheFirstPicture) {
  for (const int32_t seconds : {0, -5}) {
    SCOPED_TRACE(seconds);
    Show show;
    show.setting.ImageInterval = seconds;
    show.AddPicture("a.bmp", kRed);
    show.AddPicture("b.bmp", kGreen);
    show.Start();
    show.Cycle();
    const int32_t first = show.runner->PictureIndex();
    EXPECT_EQ(show.runner->Timer().Interval(), 0u);
    show.ticks.Sleep(1000000);
    ProcessMessages();
    EXPECT_EQ(show.runner->PictureIndex(), first);
  }
}

TEST(Runner, ScrambledPicturesAreUnscrambledInMemory) {
  Show show;
  show.setting.ImageEncrypt = true;
  show.setting.RandomImage = false;
  const TColor colors[] = {kRed, kGreen, kBlue};
  for (int i = 0; i < 3; ++i) {
    std::string bytes = PictureBytes(colors[i]);
    ScramblePictureBytes(bytes);
    const std::string name = kDir + std::string("s") + std::to_string(i) + ".bmp";
    show.files.AddFile(name, bytes);
    show.setting.Pictures.push_back(name);
  }
  // A plain picture in a scrambled show does not decode: the previous stays.
  show.AddPicture("plain.bmp", kWhite);
  show.Start();
  std::vector<TColor> shown;
  for (int i = 0; i < 5; ++i) {
    show.Cycle();
    shown.push_back(show.Shown());
  }
  EXPECT_EQ(shown, (std::vector<TColor>{kRed, kGreen, kBlue, kBlue, kRed}));
  EXPECT_EQ(show.files.replaceCount, 0) << "nothing is written";
  EXPECT_TRUE(show.files.ListFiles(kDir, "tempimagefile*").empty());
}

TEST(Runner, TransitionsOnTheirWorkerThread) {
  Show show;
  show.setting.RandomImage = false;
  show.AddPicture("a.bmp", kRed);
  show.AddPicture("b.bmp", kGreen);
  show.AddPicture("c.bmp", kBlue);
  show.Start(TShowWindow::kFullScreen, TThreadMode::kWorker);
  std::vector<TColor> shown;
  for (int i = 0; i < 4; ++i) {
    show.Cycle();
    shown.push_back(show.Shown());
    EXPECT_TRUE(show.runner->Timer().Enabled());
  }
  EXPECT_EQ(shown, (std::vector<TColor>{kRed, kGreen, kBlue, kRed}));
}

// Shows side by side on more monitors. A follower shows its leader's
// picture with its leader's style on every tick and never ticks by itself;
// shows of their own start one picture further on each in list order, and
// at random do not repeat each other's draws although they tick together.
TEST(Runner, ShowsSideBySide) {
  const TColor colors[] = {kRed, kGreen, kBlue, kWhite};
  struct Second {
    platform::HeadlessWindow window{10, 20, kHostColor};
    std::unique_ptr<TRunOrbelscreen> runner;
    TColor Shown() {
      window.Update();
      const Bgr p = window.Surface().Pixel(5, 10);
      return TColor{p.R} | TColor{p.G} << 8 | TColor{p.B} << 16;
    }
  };
  const auto cycle = [](Show& show, Second& second) {
    show.Cycle();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (second.runner->Control().Busy() && std::chrono::steady_clock::now() < limit)
      ProcessMessages();
    ASSERT_FALSE(second.runner->Control().Busy());
  };
  const auto start = [](Show& show, Second& second, int32_t offset) {
    show.Start();
    second.runner = std::make_unique<TRunOrbelscreen>(
        second.window, TShowWindow::kFullScreen,
        TShowServices{show.store, show.files, show.music, &show.ticks, {}}, offset);
    second.runner->Control().SetThreaded(false);
  };

  for (const bool random : {false, true}) {
    SCOPED_TRACE(random ? "follower, random" : "follower, in order");
    Show show;
    show.setting.RandomImage = random;
    show.setting.Transitions.reset();
    for (const int style : {3, 40, 77, 101}) show.setting.Transitions.set(style);
    for (int i = 0; i < 4; ++i) show.AddPicture("p" + std::to_string(i) + ".bmp", colors[i]);
    Second second;
    start(show, second, 0);
    show.runner->AddFollower(*second.runner);
    for (int i = 0; i < 8; ++i) {
      cycle(show, second);
      TRunOrbelscreen& leader = *show.runner;
      ASSERT_EQ(second.runner->PictureIndex(), leader.PictureIndex()) << "cycle " << i;
      EXPECT_EQ(second.runner->Control().Style(), leader.Control().Style());
      EXPECT_EQ(second.Shown(), show.Shown());
      EXPECT_FALSE(second.runner->Timer().Enabled());
    }
  }

  for (const bool random : {false, true}) {
    SCOPED_TRACE(random ? "own show, random" : "own show, in order");
    Show show;
    show.setting.RandomImage = random;
    for (int i = 0; i < 3; ++i) show.AddPicture("p" + std::to_string(i) + ".bmp", colors[i]);
    Second second;
    start(show, second, 1);
    std::vector<int32_t> first, other;
    for (int i = 0; i < 10; ++i) {
      cycle(show, second);
      first.push_back(show.runner->PictureIndex());
      other.push_back(second.runner->PictureIndex());
      EXPECT_EQ(second.Shown(), colors[other.back()]);
    }
    if (!random) {
      EXPECT_EQ(first, (std::vector<int32_t>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0}));
      EXPECT_EQ(other, (std::vector<int32_t>{1, 2, 0, 1, 2, 0, 1, 2, 0, 1}));
    }
  }

  // At random, shows that read the same clock at their ticks (as they do
  // when their timers fire together) still draw orders of their own.
  const auto randomOrder = [&](int32_t offset) {
    Show show(4242);
    show.setting.RandomImage = true;
    for (int i = 0; i < 4; ++i) show.AddPicture("p" + std::to_string(i) + ".bmp", colors[i]);
    show.Start(TShowWindow::kFullScreen, TThreadMode::kUserInterfaceThread, offset);
    std::vector<int32_t> order;
    for (int i = 0; i < 10; ++i) {
      show.Cycle();
      order.push_back(show.runner->PictureIndex());
    }
    return order;
  };
  EXPECT_NE(randomOrder(0), randomOrder(1));
  EXPECT_NE(randomOrder(1), randomOrder(2));

  // A list shorter than the offset wraps round.
  EXPECT_EQ(FirstPictureInOrder(5, 3), 2);
  EXPECT_EQ(FirstPictureInOrder(0, 3), 0);
}

}  // namespace
}  // namespace orbel::testing
