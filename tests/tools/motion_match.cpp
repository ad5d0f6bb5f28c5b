/*
 * Builds a saver folder of generated pictures, runs its full-screen show headless on a virtual
 * clock while keeping every motion frame it puts on the screen, then renders each shown picture
 * through the tool's motion command with the plan the show chose and compares the two frame lists.
 * RunShow gathers one ShownMotion per picture in the order shown. ToolFrames rebuilds that
 * picture's frames from the tool's options. MatchShowWithTool checks the frame counts, then the
 * bitmaps, and stops at the first difference, which Describe puts into words. The show's pump
 * exists only inside RunShow and is uninstalled when it returns.
 */
#include "tools/motion_match.h"

#include <fstream>
#include <vector>

#include "base/random.h"
#include "codecs/bmp_io.h"
#include "components/application.h"
#include "hosts/headless/headless_window.h"
#include "motion_render.h"
#include "platform/file_system.h"
#include "platform/headless/headless_pump.h"
#include "platform/headless/virtual_ticks.h"
#include "platform/registry.h"
#include "platform/shell_names.h"
#include "saver/run_orbelscreen.h"
#include "show_start.h"
#include "support/silent_music.h"

namespace orbeltool::testing {

namespace {

namespace fs = std::filesystem;

// Each channel is a function of x, y and seed, wrapped to a byte by the cast; at (0,0) seed 1
// gives channels of 40, 7 and 31, where seed 0 gives all zeros.
orbel::Bitmap Picture(orbel::Size size, int seed) {
  orbel::Bitmap b(size.Width, size.Height);
  for (int32_t y = 0; y < size.Height; ++y)
    for (int32_t x = 0; x < size.Width; ++x)
      b.SetPixel(x, y,
                 orbel::Bgr{static_cast<uint8_t>(x * 3 + seed * 40),
                            static_cast<uint8_t>(y * 4 + seed * 7),
                            static_cast<uint8_t>((x * y + seed * 31) & 0xFF)});
  return b;
}

// One picture's motion as the show put it on the screen.
struct ShownMotion {
  // The runner's file name while the picture is shown; a change of name starts a new entry.
  std::string File;
  // The plan as read from the show's motion at the picture's first frame.
  orbel::TMotionPlan Plan;
  std::vector<orbel::Bitmap> Frames;  // frame k at index k
};

// The show's frames: frame 0 when a transition has ended, then one more at
// every frame period until the next picture comes.
std::vector<ShownMotion> RunShow(const fs::path& saver, orbel::Size screen, int pictures,
                                 uint32_t seed, std::string& failure) {
  namespace platform = orbel::platform;
  // The show's own pump on a clock that moves only when told, installed
  // for the run and none left behind, as the tool's screen does.
  platform::VirtualTicks ticks{1000, 0};
  // The second argument is 0 rather than VirtualPump's default of 1, so the clock moves only
  // through ticks.Sleep in pass.
  platform::HeadlessPump pump(ticks);
  // Installs the pump and sets it back to none on every return, the early failure return included.
  struct Installed {
    explicit Installed(platform::MessagePump& p) { orbel::Application().SetPump(&p); }
    ~Installed() { orbel::Application().SetPump(nullptr); }
  } installed(pump);
  orbel::TSaverSetting setting;
  orbel::TSettingsStore store(platform::SystemFileSystem(), platform::SystemRegistry(),
                              platform::SystemShellNames(), setting);
  store.LoadSettings(saver.string());
  // Seeded before the runner exists, so the same seed makes the show repeat its random choices,
  // and with them the plans.
  orbel::ProcessRandom::Seed(seed);
  orbel::testing::SilentMusic music;
  platform::HeadlessWindow window(screen.Width, screen.Height);
  // The runner is given &ticks, so its timers run on the virtual clock.
  orbel::TRunOrbelscreen runner(
      window, orbel::TShowWindow::kFullScreen,
      orbel::TShowServices{store, platform::SystemFileSystem(), music, &ticks, {}});
  // Unthreaded, the drawing happens inside ProcessMessages on this thread, so the screen read
  // after each pass holds the finished frame.
  runner.Control().SetThreaded(false);
  const uint32_t period = orbel::MotionFramePeriodMs(setting.MotionFps);
  auto pass = [&](uint32_t ms) {
    ticks.Sleep(ms);
    orbel::ProcessMessages();
  };

  std::vector<ShownMotion> shown;
  // A first 100 ms lets the show put up its first picture before the loop reads the screen.
  pass(100);
  // A bound on the steps, so a show that never moves on ends the run.
  const uint64_t steps =
      static_cast<uint64_t>(pictures + 1) * (setting.ImageInterval * 1000u / period + 2);
  // The loop also ends once a picture past the count appears, because that proves the last wanted
  // picture is over.
  for (uint64_t step = 0; step < steps && static_cast<int>(shown.size()) <= pictures; ++step) {
    const orbel::TPictureMotion* motion = runner.Control().Motion();
    if (!motion) {
      failure = "the show has no motion for " + runner.FileName();
      return {};
    }
    if (shown.empty() || shown.back().File != runner.FileName())
      shown.push_back({runner.FileName(), motion->Plan, {}});
    // Each step keeps a copy of the whole screen as the next frame of the current picture.
    shown.back().Frames.push_back(runner.Control().ScreenBitmap().Pixels());
    pass(period);
  }
  // The last picture's frames may stop short of its end.
  if (static_cast<int>(shown.size()) > pictures) shown.resize(pictures);
  return shown;
}

// The tool's frames of file, as 'orbeltool motion --saver --screen --plan'
// renders them.
orbel::Result<std::vector<orbel::Bitmap>> ToolFrames(const fs::path& saver, orbel::Size screen,
                                                     const ShownMotion& shown) {
  // The same command line a user would type, e.g. a screen of 160x120 becomes "--screen 160x120",
  // followed by the picture and "frames" as positionals.
  const orbel::Result<ShowOptions> options = ParseShowOptions(
      ShowCommand::kMotion, {"--saver", saver.string(), "--screen",
                             std::to_string(screen.Width) + "x" + std::to_string(screen.Height),
                             "--plan", MotionPlanText(shown.Plan), shown.File, "frames"});
  if (!options) return options.Failure();
  orbel::Result<ShowStart> start = StartShow(*options, shown.File);
  if (!start) return start.Failure();
  // The picture is loaded through the tool's own screen, so it is decoded and prepared as the tool
  // prepares it.
  orbel::Result<orbel::TMotionSource> source = start->Screen->LoadMotionPicture(shown.File);
  if (!source) return source.Failure();
  const orbel::TSaverSetting& setting = start->Settings->Setting;
  std::vector<orbel::Bitmap> frames;
  // The prepared picture is the backdrop, and the callback keeps every frame in order, ignoring
  // its first two arguments.
  const orbel::Result<void> drawn =
      RenderMotion(orbel::TPictureMotion{std::move(*source), *options->Plan, setting.MotionZoom},
                   start->Screen->Control().Picture().Graphic()->Pixels,
                   MotionTimingOf(setting.MotionFps, setting.ImageInterval),
                   [&](uint32_t, double, const orbel::Bitmap& frame) -> orbel::Result<void> {
                     frames.push_back(frame);
                     return orbel::Success();
                   });
  if (!drawn) return drawn.Failure();
  return frames;
}

// Gives the sizes when the two frames differ in size; otherwise it gives the count of pixels that
// differ.
std::string Describe(const ShownMotion& shown, size_t k, const orbel::Bitmap& show,
                     const orbel::Bitmap& tool) {
  std::string what = fs::path(shown.File).filename().string() + " (plan " +
                     MotionPlanText(shown.Plan) + ") frame " + std::to_string(k) + ": ";
  if (show.GetSize() != tool.GetSize())
    return what + "the show's is " + std::to_string(show.Width()) + "x" +
           std::to_string(show.Height()) + ", the tool's " + std::to_string(tool.Width()) + "x" +
           std::to_string(tool.Height());
  int differ = 0;
  for (int32_t y = 0; y < show.Height(); ++y)
    for (int32_t x = 0; x < show.Width(); ++x) differ += show.Pixel(x, y) != tool.Pixel(x, y);
  return what + std::to_string(differ) + " pixels differ";
}

}  // namespace

fs::path MakeMotionSaver(const fs::path& folder, orbel::Size screen, int count) {
  fs::create_directories(folder);
  // Show.scr is left empty: only its path is used, to find Show.002 beside it.
  std::ofstream(folder / "Show.scr").flush();
  std::string settings =
      "[Set]\r\nImageInterval=2\r\nShowSplash=0\r\nRandomImage=0\r\nBackgroundColor=0\r\n"
      "[Caption]\r\nPosition=3\r\nFontSize=10\r\n"
      "[Extras]\r\nMotion=1\r\nMotionZoom=30\r\nMotionFps=25\r\n[Pictures]\r\n";
  for (int i = 0; i < count; ++i) {
    const fs::path file = folder / ("picture" + std::to_string(i) + ".bmp");
    const std::vector<uint8_t> bytes = orbel::EncodeBmp24(Picture(screen, i));
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Each picture is listed under [Pictures] by its full path with the value 1, and lines end in
    // CRLF.
    settings += file.string() + "=1\r\n";
  }
  std::ofstream(folder / "Show.002", std::ios::binary) << settings;
  return folder / "Show.scr";
}

MotionMatch MatchShowWithTool(const fs::path& saver, orbel::Size screen, int pictures,
                              uint32_t seed) {
  MotionMatch match;
  const std::vector<ShownMotion> shown = RunShow(saver, screen, pictures, seed, match.Failure);
  // A failure of the show stops the match before the tool is run at all.
  if (!match.Failure.empty()) return match;
  for (const ShownMotion& motion : shown) {
    const orbel::Result<std::vector<orbel::Bitmap>> tool = ToolFrames(saver, screen, motion);
    if (!tool) {
      match.Failure = motion.File + ": the tool failed: " + tool.Message();
      return match;
    }
    // The show may leave the last frame out: the next picture's tick and
    // the motion's end can fall on the same moment.
    if (motion.Frames.size() > tool->size() || motion.Frames.size() + 1 < tool->size()) {
      match.Failure = motion.File + ": the show drew " + std::to_string(motion.Frames.size()) +
                      " frames, the tool " + std::to_string(tool->size());
      return match;
    }
    // Only the frames the show drew are compared, so the tool's possible extra last frame is never
    // checked.
    for (size_t k = 0; k < motion.Frames.size(); ++k)
      if (motion.Frames[k] != (*tool)[k]) {
        match.Failure = Describe(motion, k, motion.Frames[k], (*tool)[k]);
        return match;
      }
    ++match.Pictures;
    match.Frames += static_cast<int>(motion.Frames.size());
    (motion.Plan.ZoomIn ? match.ZoomIn : match.ZoomOut) += 1;
  }
  return match;
}

}  // namespace orbeltool::testing
