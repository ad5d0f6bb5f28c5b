// The show's motion between transitions ([Extras] Motion) on the headless
// platform, on a clock that moves only when the test moves it, so every
// frame comes exactly when its timer is due: the frames are the motion's
// frames k = 0, 1, ... at k periods, the caption stands still, the next
// transition starts from the frame on screen, only the picture is
// repainted, the frame rate keeps to its cap, and without the key nothing
// of this happens.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include "base/random.h"
#include "codecs/bmp_io.h"
#include "components/application.h"
#include "hosts/headless/headless_window.h"
#include "pictureshow/motion/motion_frames.h"
#include "pictureshow/motion/motion_path.h"
#include "platform/text_renderer.h"
#include "raster/blit.h"
#include "saver/run_orbelscreen.h"
#include "support/memory_show_services.h"
#include "support/virtual_pump.h"

namespace orbel::testing {
namespace {

constexpr char kExe[] = "C:\\Savers\\Show.scr";
constexpr char kDir[] = "C:\\Savers\\";
constexpr TColor kHostColor = 0x00010101, kBackColor = 0x00203040;

// A picture whose pixels all differ, so any move of the view shows.
std::string PictureBytes(int32_t w, int32_t h, int32_t seed) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      b.SetPixel(x, y,
                 Bgr{static_cast<uint8_t>(x * 4 + seed), static_cast<uint8_t>(y * 5 + seed * 7),
                     static_cast<uint8_t>((x * y + seed * 31) & 0xFF)});
  const std::vector<uint8_t> bytes = EncodeBmp24(b);
  return std::string(bytes.begin(), bytes.end());
}

// A saver folder, a window and a pump on a clock the test alone moves.
class MotionShow {
 public:
  explicit MotionShow(Size window = {64, 48}) : window_(window.Width, window.Height, kHostColor) {
    setting.BackgroundColor = kBackColor;
    setting.ImageInterval = 2;
    setting.Motion = true;
    setting.MotionZoom = 20;
    setting.RandomImage = true;
  }
  ~MotionShow() { runner.reset(); }

  void AddPictures(int count, Size size = {64, 48}) {
    for (int i = 0; i < count; ++i) {
      const std::string name = kDir + ("p" + std::to_string(i) + ".bmp");
      saver.files.AddFile(name, PictureBytes(size.Width, size.Height, i));
      setting.Pictures.push_back(name);
    }
  }
  void Start(TShowWindow window = TShowWindow::kFullScreen) {
    runner = std::make_unique<TRunOrbelscreen>(window_, window, saver.On(&ticks));
    runner->Control().SetThreaded(false);
  }
  // Lets ms pass and handles what is due.
  void Pass(uint32_t ms) {
    ticks.Sleep(ms);
    ProcessMessages();
  }
  // The interval's end: the next picture's transition, run to its end.
  void NextPicture() { Pass(runner->Timer().Interval()); }
  TOrbelscreen& Control() { return runner->Control(); }
  // Motion frame k of the shown picture, drawn on its own from what the
  // control was given: the prepared picture with the view at k periods.
  Bitmap ExpectedFrame(uint64_t k) {
    const TPictureMotion* m = Control().Motion();
    EXPECT_NE(m, nullptr);
    Bitmap frame = Control().Picture().Graphic()->Pixels;
    if (!m) return frame;
    const double progress = MotionProgress(k * MotionFramePeriodMs(setting.MotionFps),
                                           uint64_t(setting.ImageInterval) * 1000);
    DrawMotionFrame(m->Source,
                    MotionView(m->Source.Content.GetSize(), progress, setting.MotionZoom, m->Plan),
                    frame);
    return frame;
  }
  const Bitmap& Screen() { return Control().ScreenBitmap().Pixels(); }
  uint32_t Period() const { return MotionFramePeriodMs(setting.MotionFps); }
  platform::HeadlessWindow& Window() { return window_; }

  VirtualPump clock{1000, 0};
  platform::VirtualTicks& ticks = clock.ticks;
  MemoryShowServices saver{kExe};
  TSaverSetting& setting = saver.setting;
  std::unique_ptr<TRunOrbelscreen> runner;

 private:
  platform::HeadlessWindow window_;
};

// The show's frames are the motion's frames, frame by frame, over the whole
// interval, in the full-screen show (a caption over the picture) and in the
// preview (no caption, padded to the control); the window shows each, and
// only the picture's rectangle is repainted.
TEST(ShowMotion, FramesAreTheMotionsFramesAndRepaintOnlyThePicture) {
  for (const TShowWindow window : {TShowWindow::kFullScreen, TShowWindow::kPreview}) {
    SCOPED_TRACE(window == TShowWindow::kPreview ? "preview" : "full screen");
    MotionShow show;
    show.setting.CaptionPosition = 3;  // the control's bottom, over the picture
    // 34 ms frames: the interval's end falls between two frames.
    show.setting.MotionFps = 30;
    show.AddPictures(3);
    show.Start(window);
    show.Pass(100);
    for (int picture = 0; picture < 3; ++picture) {
      TOrbelscreen& c = show.Control();
      ASSERT_NE(c.Motion(), nullptr);
      const TPictureMotion& m = *c.Motion();
      EXPECT_EQ(m.ZoomPercent, 20);
      EXPECT_EQ(m.Source.Caption.empty(), window == TShowWindow::kPreview);
      EXPECT_EQ(show.Screen(), show.ExpectedFrame(0)) << "the transition ends at frame 0";
      const Rect at = m.Source.At.Offsetted(c.PictureRect().Left, c.PictureRect().Top);
      const uint64_t frames = 2000 / show.Period();
      for (uint64_t k = 1; k <= frames; ++k) {
        show.Window().PaintedRects.clear();
        show.Pass(show.Period());
        ASSERT_EQ(show.Screen(), show.ExpectedFrame(k)) << "frame " << k;
        ASSERT_FALSE(show.Window().PaintedRects.empty()) << "frame " << k;
        for (const Rect& r : show.Window().PaintedRects)
          ASSERT_EQ(r.Intersected(at), r) << "painted outside the picture at frame " << k;
      }
      EXPECT_EQ(show.Screen(), show.ExpectedFrame(frames));
      const Rect shown = c.PictureRect().Intersected(show.Window().ClientRect());
      Bitmap onWindow(shown.Width(), shown.Height()), onScreen(shown.Width(), shown.Height());
      CopyRect(onWindow, onWindow.Bounds(), show.Window().Surface(), shown);
      CopyRect(onScreen, onScreen.Bounds(), show.Screen(),
               shown.Offsetted(-c.PictureRect().Left, -c.PictureRect().Top));
      EXPECT_EQ(onWindow, onScreen) << "the window shows the last frame";
      // The interval is over: the next picture comes (the interval's end
      // and the last frame fall on the same moment here).
      show.Pass(2000 % show.Period());
      ASSERT_FALSE(c.Busy());
    }
  }
}

// The caption's solid pixels (those it gives over black and over white
// alike) stay what they are in the prepared picture at every frame.
TEST(ShowMotion, TheCaptionStandsStill) {
  MotionShow show;
  show.setting.CaptionPosition = 3;
  show.setting.CaptionFontSize = 14;
  show.setting.CaptionFontColor = 0x00FFFFFF;
  show.AddPictures(1);
  show.Start();
  show.Pass(100);
  const TPictureMotion* m = show.Control().Motion();
  ASSERT_NE(m, nullptr);
  ASSERT_FALSE(m->Source.Caption.empty());
  const Size text = platform::MeasureText(m->Source.CaptionFont, m->Source.Caption);
  Bitmap black(text.Width, text.Height), white(text.Width, text.Height);
  black.Fill({0, 0, 0});
  white.Fill({255, 255, 255});
  platform::DrawText(black, 0, 0, m->Source.CaptionFont, m->Source.Caption);
  platform::DrawText(white, 0, 0, m->Source.CaptionFont, m->Source.Caption);
  std::vector<Point> solid;
  for (int32_t y = 0; y < text.Height; ++y)
    for (int32_t x = 0; x < text.Width; ++x) {
      const Point p{m->Source.CaptionAt.X + x, m->Source.CaptionAt.Y + y};
      if (black.Pixel(x, y) == white.Pixel(x, y) && m->Source.At.Contains(p)) solid.push_back(p);
    }
  ASSERT_GT(solid.size(), 10u) << "the caption lies over the picture";
  const Bitmap prepared = show.Control().Picture().Graphic()->Pixels;
  Bitmap first = show.Screen();
  bool moved = false;
  for (int k = 1; k <= 2000 / static_cast<int>(show.Period()); ++k) {
    show.Pass(show.Period());
    moved = moved || show.Screen() != first;
    for (const Point& p : solid)
      ASSERT_EQ(show.Screen().Pixel(p.X, p.Y), prepared.Pixel(p.X, p.Y))
          << "frame " << k << " at " << p.X << "," << p.Y;
  }
  EXPECT_TRUE(moved);
}

// The next transition starts from the frame on screen, also in the middle
// of the motion; a picture zooming out arrives at its frame 0.
TEST(ShowMotion, HandOverWithoutAJump) {
  MotionShow show;
  show.setting.Keys = true;
  show.AddPictures(4);
  show.Start();
  show.Pass(100);
  std::optional<Bitmap> old;
  show.Control().OnProgress = [&](TCustomOrbelscreen* c) {
    if (!old && c->OldBitmap()) old = c->OldBitmap()->Pixels();
  };
  std::set<bool> directions;
  for (int i = 0; i < 12; ++i) {
    ASSERT_NE(show.Control().Motion(), nullptr);
    const bool zoomIn = show.Control().Motion()->Plan.ZoomIn;
    directions.insert(zoomIn);
    const Bitmap prepared = show.Control().Picture().Graphic()->Pixels;
    const Bitmap first = show.ExpectedFrame(0);
    EXPECT_EQ(show.Screen(), first);
    EXPECT_EQ(first == prepared, zoomIn) << "zooming out starts at the narrow view";
    for (int k = 1; k <= 7 + i; ++k) show.Pass(show.Period());
    const Bitmap last = show.Screen();
    ASSERT_EQ(last, show.ExpectedFrame(7 + i));
    old.reset();
    show.runner->ShowNext();
    ASSERT_FALSE(show.Control().Busy());
    ASSERT_TRUE(old) << "no transition ran";
    EXPECT_EQ(*old, last) << "picture " << i;
  }
  EXPECT_EQ(directions.size(), 2u) << "both directions seen";
}

// Never more frames than MotionFps in a second of the clock, whether the
// timer comes on time, late or in many small steps; a pause holds the frame
// and the resume goes on from it; no interval, no motion.
TEST(ShowMotion, FrameRateCapPauseAndNoInterval) {
  struct Case {
    int32_t fps;
    uint32_t step;  // how the clock moves
    int expected;   // frames in the first second
  };
  const Case cases[] = {
      {25, 1, 25}, {25, 7, 24}, {25, 100, 10}, {60, 1, 58}, {60, 3, 58}, {1, 1, 1}, {7, 13, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fps << " fps, steps of " << c.step << " ms");
    MotionShow show;
    show.setting.MotionFps = c.fps;
    show.setting.ImageInterval = 5;
    show.AddPictures(2);
    show.Start();
    show.Pass(100);
    std::vector<uint32_t> times;
    const uint32_t start = show.ticks.Now();
    // Each frame repaints the picture once (even one the eye cannot tell
    // from the last, at the eased start).
    int32_t paints = show.Window().PaintCount;
    while (show.ticks.Now() - start + c.step <= 1000) {
      show.Pass(c.step);
      if (show.Window().PaintCount != paints) {
        EXPECT_EQ(show.Window().PaintCount, paints + 1);
        times.push_back(show.ticks.Now() - start);
        paints = show.Window().PaintCount;
      }
    }
    EXPECT_EQ(static_cast<int>(times.size()), c.expected);
    // Each frame on or after its own moment: never ahead of the clock.
    for (size_t i = 0; i < times.size(); ++i)
      EXPECT_GE(times[i], (i + 1) * show.Period()) << "frame " << i + 1;
  }

  MotionShow show;
  show.setting.Keys = true;
  show.AddPictures(2);
  show.Start();
  show.Pass(100);
  for (int k = 1; k <= 5; ++k) show.Pass(show.Period());
  show.runner->SetPaused(true);
  const Bitmap held = show.Screen();
  show.Pass(5000);
  EXPECT_EQ(show.Screen(), held) << "a frame while paused";
  EXPECT_FALSE(show.runner->Motion().Running());
  show.runner->SetPaused(false);
  show.Pass(show.Period());
  EXPECT_EQ(show.Screen(), show.ExpectedFrame(6)) << "the resume goes on from the frame held";

  MotionShow still;
  still.setting.ImageInterval = 0;
  still.AddPictures(2);
  still.Start();
  still.Pass(100);
  const Bitmap first = still.Screen();
  EXPECT_FALSE(still.runner->Motion().Running());
  still.Pass(3000);
  EXPECT_EQ(still.Screen(), first);
}

// Without the key: no motion kept or drawn, no timer, and the generator
// draws exactly the numbers it drew before: with the key the same pictures
// and styles come, the plan's three draws after them.
TEST(ShowMotion, OffByDefaultAndItsDrawsComeLast) {
  struct Seen {
    std::vector<int32_t> pictures;
    std::vector<TShowStyle> styles;
    std::vector<uint32_t> states;  // the generator after each picture's start
    std::vector<Bitmap> screens;
  };
  const auto run = [](bool motion) {
    MotionShow show;
    show.setting.Motion = motion;
    show.AddPictures(4);
    show.Start();
    Seen seen;
    show.Control().OnProgress = [&](TCustomOrbelscreen* c) {
      if (c->Progress() == c->Step()) seen.states.push_back(ProcessRandom::State());
    };
    show.Pass(100);
    for (int i = 0; i < 6; ++i) {
      seen.pictures.push_back(show.runner->PictureIndex());
      seen.styles.push_back(show.Control().Style());
      seen.screens.push_back(show.Screen());
      if (!motion) {
        EXPECT_EQ(show.Control().Motion(), nullptr);
        EXPECT_EQ(show.Control().Preparation().MotionSource(), nullptr);
        EXPECT_FALSE(show.runner->Motion().Running());
        EXPECT_EQ(show.Screen(), show.Control().Picture().Graphic()->Pixels);
      }
      show.NextPicture();
    }
    return seen;
  };
  const Seen off = run(false), on = run(true);
  EXPECT_EQ(on.pictures, off.pictures);
  EXPECT_EQ(on.styles, off.styles);
  ASSERT_EQ(on.states.size(), off.states.size());
  for (size_t i = 0; i < off.states.size(); ++i) {
    ProcessRandom::Seed(off.states[i]);
    (void)ChooseMotionPlan();
    EXPECT_EQ(ProcessRandom::State(), on.states[i]) << "picture " << i;
  }
}

// MotionZoom=0 keeps the whole picture in view: nothing to draw, so no
// frames, no timer and no copy of the picture are spent on it.
TEST(ShowMotion, NoZoomStandsStill) {
  MotionShow show;
  show.setting.MotionZoom = 0;
  show.AddPictures(2);
  show.Start();
  show.Pass(100);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(show.Control().Motion(), nullptr);
    EXPECT_EQ(show.Control().Preparation().MotionSource(), nullptr);
    EXPECT_FALSE(show.runner->Motion().Running());
    EXPECT_EQ(show.Screen(), show.Control().Picture().Graphic()->Pixels);
    show.NextPicture();
  }
}

// On several monitors each show moves its own picture, with its leader's
// plan, at its own size.
TEST(ShowMotion, FollowersMoveTheirOwnPictures) {
  MotionShow show;
  show.AddPictures(3);
  show.Start();
  platform::HeadlessWindow otherWindow(40, 30, kHostColor);
  TRunOrbelscreen follower(otherWindow, TShowWindow::kFullScreen, show.saver.On(&show.ticks));
  follower.Control().SetThreaded(false);
  show.runner->AddFollower(follower);
  show.Pass(100);
  for (int i = 0; i < 3; ++i) {
    TOrbelscreen& f = follower.Control();
    ASSERT_NE(f.Motion(), nullptr);
    ASSERT_NE(show.Control().Motion(), nullptr);
    EXPECT_EQ(f.Motion()->Plan, show.Control().Motion()->Plan);
    EXPECT_EQ(f.Motion()->Source.At.Height(), 30) << "prepared for its own monitor";
    const Bitmap before = f.ScreenBitmap().Pixels();
    show.Pass(show.Period() * 10);
    EXPECT_TRUE(follower.Motion().Running());
    EXPECT_NE(f.ScreenBitmap().Pixels(), before) << "picture " << i;
    show.Pass(2000 - show.Period() * 10);
  }
  show.runner->RemoveFollower(follower);
}

}  // namespace
}  // namespace orbel::testing
