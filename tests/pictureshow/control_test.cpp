// The control core: property writers, size rules, painting (background
// modes, centring, stretching, transparency), invalidation of picture
// rectangles, Clear, and the paint message rules.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "pictureshow/control_fixture.h"

namespace orbel::testing {
namespace {

// Shows picture at once (style 0 without a handler) and waits for the end.
void ShowNow(TCustomOrbelscreen& c, Bitmap picture) {
  c.Picture().SetBitmap(std::move(picture));
  const TShowStyle style = c.Style();
  const bool threaded = c.Threaded();
  c.SetStyle(0);
  c.SetThreaded(false);
  c.Execute();
  c.SetStyle(style);
  c.SetThreaded(threaded);
}

// Columns of distinct colours (x in the red byte, y in the green byte), so
// a shifted or cropped copy is told apart from the original.
Bitmap Gradient(int32_t w, int32_t h) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      b.SetPixel(x, y, {0, static_cast<uint8_t>(10 * y), static_cast<uint8_t>(10 * x + 5)});
  return b;
}

TEST_F(ControlTest, StartsWithTheDocumentedSettings) {
  TOrbelscreen fresh{platform::SystemFileSystem()};
  EXPECT_EQ(fresh.Width(), 100);
  EXPECT_EQ(fresh.Height(), 100);
  EXPECT_EQ(fresh.Step(), 4);
  EXPECT_EQ(fresh.Delay(), 30);
  EXPECT_EQ(fresh.Style(), 101);
  EXPECT_EQ(fresh.BgMode(), bmTiled);
  EXPECT_TRUE(fresh.AutoSize());
  EXPECT_TRUE(fresh.Threaded());
  EXPECT_EQ(fresh.ThreadPriority(), tpNormal);
  EXPECT_FALSE(fresh.Center() || fresh.Stretch() || fresh.StretchFine() || fresh.Manual() ||
               fresh.Reverse() || fresh.Busy());
  EXPECT_TRUE(fresh.Opaque());
  EXPECT_TRUE(fresh.ScreenBitmap().Empty());
}

TEST_F(ControlTest, StepIsKeptBetweenOneAndHundred) {
  const std::pair<uint32_t, uint16_t> cases[] = {{0, 1}, {1, 1}, {57, 57}, {100, 100}, {250, 100}};
  for (const auto& [written, read] : cases) {
    ctl.SetStep(written);
    EXPECT_EQ(ctl.Step(), read) << "wrote " << written;
  }
}

TEST_F(ControlTest, AutoSizeFollowsThePictureUnlessAligned) {
  int32_t widthSeenByOnChange = -1;
  ctl.OnChange = [&](TCustomOrbelscreen* s) { widthSeenByOnChange = s->Width(); };
  ctl.SetAutoSize(true);
  SetSolidPicture(ctl, 7, 3, kRed);
  EXPECT_EQ(ctl.BoundsRect(), (Rect{0, 0, 7, 3}));
  EXPECT_EQ(widthSeenByOnChange, 7);  // OnChange comes after the resize

  ctl.SetAutoSize(false);
  SetSolidPicture(ctl, 9, 9, kRed);
  EXPECT_EQ(ctl.Width(), 7);
  ctl.SetAutoSize(true);  // switching it on applies it
  EXPECT_EQ(ctl.Width(), 9);

  ctl.SetAlign(alClient);
  EXPECT_EQ(ctl.BoundsRect(), window.ClientRect());
  SetSolidPicture(ctl, 4, 4, kRed);
  EXPECT_EQ(ctl.BoundsRect(), window.ClientRect());
}

TEST_F(ControlTest, PictureWritesCopyOrEmpty) {
  int changes = 0;
  ctl.OnChange = [&](TCustomOrbelscreen*) { ++changes; };
  TPicture other;
  other.SetBitmap(Solid(3, 2, kGreen));
  ctl.SetPicture(&other);
  other.Clear();
  EXPECT_TRUE(ctl.Picture().HasGraphic());
  EXPECT_EQ(ctl.Picture().Width(), 3);
  ctl.SetPicture(nullptr);
  EXPECT_FALSE(ctl.Picture().HasGraphic());
  EXPECT_EQ(changes, 2);
}

TEST(FitRect, LargestCentredRectangleOfTheSourceShape) {
  struct Case {
    Rect src, bounds, expected;
  } cases[] = {
      {{0, 0, 200, 100}, {0, 0, 100, 100}, {0, 25, 100, 75}},   // width limits
      {{0, 0, 100, 200}, {0, 0, 100, 100}, {25, 0, 75, 100}},   // height limits
      {{0, 0, 10, 10}, {0, 0, 30, 20}, {5, 0, 25, 20}},         // enlarges
      {{5, 5, 9, 7}, {10, 20, 16, 29}, {10, 23, 16, 26}},       // offsets of bounds count
      {{-3, -1, 12, 4}, {0, 0, 640, 480}, {0, 133, 640, 346}},  // source position ignored
      {{0, 0, 3, 3}, {0, 0, 8, 5}, {1, 0, 6, 5}},  // odd leftover: more on the far side
  };
  for (const Case& c : cases) EXPECT_EQ(FitRect(c.src, c.bounds), c.expected) << c.src;
}

TEST(TileDraw, TilesFromTheCornerOneMoreThanFitsClippedOnlyByTheCanvas) {
  Bitmap canvas = Solid(10, 8, kBlack);
  TGraphic tile{Solid(3, 2, kRed), {}};
  TileDraw(canvas, {1, 1, 8, 6}, &tile);
  // Rows at 1, 3, 5 (5 / 2 + 1 = 3), columns at 1, 4, 7 (7 / 3 + 1 = 3): the
  // tiles cover x 1..9 and y 1..6, past the rectangle's right and bottom.
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 10; ++x)
      EXPECT_EQ(canvas.Pixel(x, y), Bgr::FromColor(x >= 1 && y >= 1 && y <= 6 ? kRed : kBlack))
          << x << "," << y;

  Bitmap untouched = Solid(4, 4, kBlack);
  TileDraw(untouched, {0, 0, 4, 4}, nullptr);
  TGraphic empty;
  TileDraw(untouched, {0, 0, 4, 4}, &empty);
  EXPECT_EQ(untouched, Solid(4, 4, kBlack));
}

TEST(TileDraw, TransparentPixelsOfATileLeaveTheCanvas) {
  Bitmap canvas = Solid(4, 1, kBlack);
  TGraphic tile{Solid(2, 1, kRed), {255, 0}};
  TileDraw(canvas, {0, 0, 4, 1}, &tile);
  EXPECT_EQ(canvas.Pixel(0, 0), Bgr::FromColor(kRed));
  EXPECT_EQ(canvas.Pixel(1, 0), Bgr::FromColor(kBlack));
  EXPECT_EQ(canvas.Pixel(2, 0), Bgr::FromColor(kRed));
}

TEST(ControlPaint, BackgroundModes) {
  // A 2 x 2 background picture: red, green / blue, white.
  Bitmap bg(2, 2);
  bg.SetPixel(0, 0, Bgr::FromColor(kRed));
  bg.SetPixel(1, 0, Bgr::FromColor(kGreen));
  bg.SetPixel(0, 1, Bgr::FromColor(kBlue));
  bg.SetPixel(1, 1, Bgr::FromColor(kWhite));
  const TColor gray = 0x808080;
  auto bgAt = [&](int32_t x, int32_t y) { return bg.Pixel(x, y); };

  struct Case {
    TBackgroundMode mode;
    std::function<Bgr(int32_t x, int32_t y)> expected;
  } cases[] = {
      {bmNone, [&](int32_t, int32_t) { return Bgr::FromColor(gray); }},
      {bmTiled, [&](int32_t x, int32_t y) { return bgAt(x % 2, y % 2); }},
      {bmStretched, [&](int32_t x, int32_t y) { return bgAt(x / 3, y / 2); }},
      {bmCentered,
       [&](int32_t x, int32_t y) {
         const bool inside = x >= 2 && x < 4 && y >= 1 && y < 3;
         return inside ? bgAt(x - 2, y - 1) : Bgr::FromColor(gray);
       }},
  };
  for (const Case& c : cases) {
    platform::HeadlessWindow w(6, 4, kBlack);
    TOrbelscreen ctl{platform::SystemFileSystem()};
    ctl.SetAutoSize(false);
    ctl.SetParent(&w);
    ctl.SetBounds(0, 0, 6, 4);
    ctl.SetColor(gray);
    ctl.BgPicture().SetBitmap(bg);
    ctl.SetBgMode(c.mode);
    w.Update();
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 6; ++x)
        EXPECT_EQ(w.Surface().Pixel(x, y), c.expected(x, y))
            << "mode " << int(c.mode) << " at " << x << "," << y;
  }
}

TEST(ControlPaint, PlacementOfTheShownPicture) {
  // A 4 x 2 picture on an 8 x 4 control coloured gray.
  const TColor gray = 0x808080;
  const Bitmap pic = Gradient(4, 2);
  struct Case {
    const char* name;
    bool center, stretch, fine;
    Rect expected;  // where the picture lands, scaled to fill it
  } cases[] = {
      {.name = "plain", .center = false, .stretch = false, .fine = false, .expected = {0, 0, 4, 2}},
      {.name = "centred",
       .center = true,
       .stretch = false,
       .fine = false,
       .expected = {2, 1, 6, 3}},
      {.name = "stretched",
       .center = false,
       .stretch = true,
       .fine = false,
       .expected = {0, 0, 8, 4}},
      {.name = "stretched fine",
       .center = false,
       .stretch = true,
       .fine = true,
       .expected = {0, 0, 8, 4}},
  };
  for (const Case& c : cases) {
    platform::HeadlessWindow w(8, 4, kBlack);
    TOrbelscreen ctl{platform::SystemFileSystem()};
    ctl.SetAutoSize(false);
    ctl.SetParent(&w);
    ctl.SetBounds(0, 0, 8, 4);
    ctl.SetColor(gray);
    ctl.SetCenter(c.center);
    ctl.SetStretch(c.stretch);
    ctl.SetStretchFine(c.fine);
    ShowNow(ctl, pic);
    w.Update();
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 8; ++x) {
        const Rect& e = c.expected;
        const Bgr want = e.Contains({x, y})
                             ? pic.Pixel((x - e.Left) * 4 / e.Width(), (y - e.Top) * 2 / e.Height())
                             : Bgr::FromColor(gray);
        EXPECT_EQ(w.Surface().Pixel(x, y), want) << c.name << " at " << x << "," << y;
      }
  }
}

TEST(ControlPaint, StretchFineKeepsTheProportionsCentred) {
  platform::HeadlessWindow w(8, 4, kBlack);
  TOrbelscreen ctl{platform::SystemFileSystem()};
  ctl.SetAutoSize(false);
  ctl.SetParent(&w);
  ctl.SetBounds(0, 0, 8, 4);
  ctl.SetColor(kBlue);
  ctl.SetStretch(true);
  ctl.SetStretchFine(true);
  ShowNow(ctl, Solid(2, 2, kRed));
  w.Update();
  // FitRect((0,0,2,2), (0,0,8,4)) = (2,0,6,4).
  EXPECT_EQ(CountPixels(w.Surface(), {2, 0, 6, 4}, kRed), 16);
  EXPECT_EQ(CountPixels(w.Surface(), {0, 0, 2, 4}, kBlue), 8);
  EXPECT_EQ(CountPixels(w.Surface(), {6, 0, 8, 4}, kBlue), 8);
}

TEST(ControlPaint, CentredPictureLargerThanTheControlIsCroppedEqually) {
  platform::HeadlessWindow w(10, 10, kBlack);
  TOrbelscreen ctl{platform::SystemFileSystem()};
  ctl.SetAutoSize(false);
  ctl.SetParent(&w);
  ctl.SetBounds(0, 0, 10, 10);
  ctl.SetCenter(true);
  const Bitmap pic = Gradient(15, 13);
  ShowNow(ctl, pic);
  // (10 - 15) / 2 and (10 - 13) / 2 truncate toward zero: -2 and -1, so 2
  // columns are cut on the left and 3 on the right, 1 row on top and 2 below.
  EXPECT_EQ(ctl.PictureRect(), (Rect{-2, -1, 13, 12}));
  w.Update();
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 10; ++x) ASSERT_EQ(w.Surface().Pixel(x, y), pic.Pixel(x + 2, y + 1));
}

TEST(ControlPaint, TransparentModeLeavesWhatTheWindowShowedUnderTheKeyColour) {
  platform::HeadlessWindow w(6, 2, kGreen);
  TOrbelscreen ctl{platform::SystemFileSystem()};
  ctl.SetAutoSize(false);
  ctl.SetParent(&w);
  ctl.SetBounds(0, 0, 6, 2);
  ctl.SetColor(kBlack);
  ctl.SetCenter(true);
  ctl.TransparentMode = true;
  ctl.TransparentColor = kBlack;
  // A 2 x 2 picture, black on the left, red on the right, centred on a black
  // background: the picture's black and the background both stay green.
  Bitmap pic = Solid(2, 2, kBlack);
  pic.SetPixel(1, 0, Bgr::FromColor(kRed));
  pic.SetPixel(1, 1, Bgr::FromColor(kRed));
  ShowNow(ctl, pic);
  w.Update();
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 6; ++x)
      EXPECT_EQ(w.Surface().Pixel(x, y), Bgr::FromColor(x == 3 ? kRed : kGreen)) << x;
}

TEST_F(ControlTest, InvalidatePictureRectMapsToTheWindow) {
  platform::HeadlessWindow big(40, 30, kBlack);
  ctl.SetParent(&big);
  ctl.SetBounds(5, 4, 20, 10);
  struct Case {
    const char* name;
    bool center, stretch, fine;
    Rect r, expected;
  } cases[] = {
      // Picture 10 x 5 on the 20 x 10 control at (5, 4).
      {.name = "plain, clipped to the picture",
       .center = false,
       .stretch = false,
       .fine = false,
       .r = {2, 1, 30, 3},
       .expected = {7, 5, 15, 7}},
      {.name = "centred",
       .center = true,
       .stretch = false,
       .fine = false,
       .r = {2, 1, 4, 3},
       .expected = {5 + 7, 4 + 3, 5 + 9, 4 + 5}},
      {.name = "stretched",
       .center = false,
       .stretch = true,
       .fine = false,
       .r = {2, 1, 4, 3},
       .expected = {5 + 4, 4 + 2, 5 + 8, 4 + 6}},
      {.name = "stretched fine",
       .center = false,
       .stretch = true,
       .fine = true,
       .r = {1, 1, 3, 2},
       .expected = {5 + 2, 4 + 2, 5 + 6, 4 + 4}},
  };
  for (const Case& c : cases) {
    ctl.SetCenter(c.center);
    ctl.SetStretch(c.stretch);
    ctl.SetStretchFine(c.fine);
    ShowNow(ctl, Solid(10, 5, kRed));
    big.Update();
    big.PaintedRects.clear();
    ctl.InvalidatePictureRect(c.r);
    big.Update();
    EXPECT_EQ(big.PaintedRects, (std::vector<Rect>{c.expected})) << c.name;
  }
}

TEST_F(ControlTest, PropertyWritesRepaintOnlyWhenTheyChangeWhatIsShown) {
  struct Case {
    const char* name;
    std::function<void()> write;
    bool invalidates;
  } before[] = {
      // Nothing shown yet and no background picture.
      {"Center", [&] { ctl.SetCenter(true); }, false},
      {"Stretch", [&] { ctl.SetStretch(true); }, false},
      {"BgMode", [&] { ctl.SetBgMode(bmCentered); }, false},
  };
  for (const Case& c : before) {
    c.write();
    EXPECT_EQ(window.HasInvalidArea(), c.invalidates) << c.name;
    window.Update();
  }
  ShowNow(ctl, Solid(4, 4, kRed));
  ctl.BgPicture().SetBitmap(Solid(2, 2, kBlue));
  window.Update();
  Case after[] = {
      {"Center again", [&] { ctl.SetCenter(true); }, false},
      {"Center off", [&] { ctl.SetCenter(false); }, true},
      {"Stretch off", [&] { ctl.SetStretch(false); }, true},
      {"StretchFine on", [&] { ctl.SetStretchFine(true); }, true},
      {"BgMode", [&] { ctl.SetBgMode(bmTiled); }, true},
      {"BgPicture", [&] { ctl.BgPicture().SetBitmap(Solid(1, 1, kGreen)); }, true},
      {"BgPicture under bmNone",
       [&] {
         ctl.SetBgMode(bmNone);
         window.Update();
         ctl.BgPicture().SetBitmap(Solid(1, 1, kRed));
       },
       false},
  };
  for (const Case& c : after) {
    c.write();
    EXPECT_EQ(window.HasInvalidArea(), c.invalidates) << c.name;
    window.Update();
  }
}

TEST_F(ControlTest, FramesRepaintOnlyWhatChangedAndAgreeWithAFullRepaint) {
  ctl.SetCenter(true);
  ctl.SetColor(kBlue);
  ShowNow(ctl, Solid(10, 6, kGreen));  // at (5, 2) in the control
  window.Update();
  ctl.SetStyle(5);  // wipe from the left
  ctl.SetManual(true);
  ctl.Picture().SetBitmap(Gradient(10, 6));
  ctl.Execute();
  for (const uint8_t p : {20, 50, 80}) {
    window.PaintedRects.clear();
    ctl.SetProgress(p);
    // The wipe's rectangle, placed in the window, and nothing else.
    EXPECT_EQ(window.PaintedRects, (std::vector<Rect>{{5, 2, 5 + p / 10, 8}})) << int(p);
    const Bitmap partial = window.Surface();
    ctl.Refresh();
    EXPECT_EQ(window.Surface(), partial) << int(p);
  }
  ctl.Stop();
}

TEST_F(ControlTest, ResizingACentredControlRecentresThePicture) {
  ctl.SetCenter(true);
  ShowNow(ctl, Solid(4, 2, kRed));
  EXPECT_EQ(ctl.PictureRect(), (Rect{8, 4, 12, 6}));
  window.Update();
  ctl.SetBounds(0, 0, 10, 6);
  EXPECT_EQ(ctl.PictureRect(), (Rect{3, 2, 7, 4}));
  EXPECT_TRUE(window.HasInvalidArea());
}

TEST_F(ControlTest, ClearDropsTheShownPictureUnlessBusyOrLocked) {
  ctl.SetColor(kBlue);
  ShowNow(ctl, Solid(20, 10, kRed));
  window.Update();

  // Locked by another thread: refused without waiting.
  std::promise<void> locked, release;
  std::thread holder([&] {
    ctl.ScreenBitmap().Canvas.Lock();
    locked.set_value();
    release.get_future().wait();
    ctl.ScreenBitmap().Canvas.Unlock();
  });
  locked.get_future().wait();
  ctl.Clear();
  release.set_value();
  holder.join();
  EXPECT_FALSE(ctl.ScreenBitmap().Empty());

  // Busy (a held transition): refused.
  ctl.SetManual(true);
  SetSolidPicture(ctl, 20, 10, kGreen);
  ctl.Execute();
  ctl.Clear();
  EXPECT_FALSE(ctl.ScreenBitmap().Empty());
  ctl.Stop();
  ctl.SetManual(false);

  ctl.Clear();
  EXPECT_TRUE(ctl.ScreenBitmap().Empty());
  window.Update();
  EXPECT_EQ(window.Surface(), Solid(20, 10, kBlue));

  // The next transition's old picture is the bare background.
  ctl.SetManual(true);
  SetSolidPicture(ctl, 20, 10, kRed);
  ctl.Execute();
  ASSERT_NE(ctl.OldBitmap(), nullptr);
  EXPECT_EQ(ctl.OldBitmap()->Pixels(), Solid(20, 10, kBlue));
  ctl.Stop();
}

TEST_F(ControlTest, OldPictureIsWhatTheWindowShowedWhereTheNewOneWillLie) {
  // Shown stretched: a 2 x 1 picture (red, green) over the whole 20 x 10.
  Bitmap first(2, 1);
  first.SetPixel(0, 0, Bgr::FromColor(kRed));
  first.SetPixel(1, 0, Bgr::FromColor(kGreen));
  ctl.SetStretch(true);
  ShowNow(ctl, first);
  window.Update();
  // The next picture is 4 x 2: the whole control scaled down onto it.
  ctl.SetManual(true);
  SetSolidPicture(ctl, 4, 2, kBlue);
  ctl.Execute();
  ASSERT_NE(ctl.OldBitmap(), nullptr);
  const Bitmap& old = ctl.OldBitmap()->Pixels();
  EXPECT_EQ(CountPixels(old, {0, 0, 2, 2}, kRed), 4);
  EXPECT_EQ(CountPixels(old, {2, 0, 4, 2}, kGreen), 4);
  // The new picture is copied, and the screen bitmap takes its size.
  EXPECT_EQ(ctl.NewBitmap()->Pixels(), Solid(4, 2, kBlue));
  EXPECT_EQ(ctl.ScreenBitmap().Pixels().GetSize(), (Size{4, 2}));
  ctl.Stop();
}

TEST_F(ControlTest, OldPictureOverAPlainColourIsWhatTheWindowShows) {
  // Centred on blue: a 4 x 2 red picture lies at (8, 4)-(12, 6). Painted
  // straight to the window, the control keeps no image of it, and the old
  // picture of the next transition is drawn again from the shown one.
  ctl.SetColor(kBlue);
  ctl.SetCenter(true);
  ShowNow(ctl, Solid(4, 2, kRed));
  window.Update();
  EXPECT_TRUE(ctl.BufferBitmap().Empty());
  const Bitmap shown = window.Surface();

  struct Case {
    Size next;
    Rect inside;  // of the old picture, the part on the control
  } cases[] = {
      {{8, 4}, {0, 0, 8, 4}},      // at (6, 3): around the red one
      {{24, 12}, {2, 1, 22, 11}},  // at (-2, -1): larger than the control
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    ctl.SetManual(true);
    SetSolidPicture(ctl, c.next.Width, c.next.Height, kGreen);
    ctl.Execute();
    ASSERT_NE(ctl.OldBitmap(), nullptr);
    const Bitmap& old = ctl.OldBitmap()->Pixels();
    const Point at{(20 - c.next.Width) / 2, (10 - c.next.Height) / 2};
    for (int32_t y = 0; y < old.Height(); ++y)
      for (int32_t x = 0; x < old.Width(); ++x) {
        // Off the control the bitmap keeps its first white.
        const Bgr want =
            c.inside.Contains({x, y}) ? shown.Pixel(x + at.X, y + at.Y) : Bgr::FromColor(kWhite);
        ASSERT_EQ(old.Pixel(x, y), want) << x << "," << y;
      }
    // Back to the red picture for the next case.
    ctl.Stop();
    ctl.SetManual(false);
    ShowNow(ctl, Solid(4, 2, kRed));
    window.Update();
    ASSERT_EQ(window.Surface(), shown);
  }
}

TEST_F(ControlTest, OldPictureIsTheShownOneAfterTheWayOfPaintingChanged) {
  // Painted straight to the window, then switched to a way that composes
  // in the buffer, with no paint in between: the next old picture is
  // still what the window shows.
  ctl.SetColor(kBlue);
  ctl.SetCenter(true);
  ShowNow(ctl, Solid(4, 2, kRed));
  window.Update();
  const Bitmap shown = window.Surface();
  ctl.TransparentMode = true;
  ctl.SetManual(true);
  SetSolidPicture(ctl, 20, 10, kGreen);
  ctl.Execute();
  ASSERT_NE(ctl.OldBitmap(), nullptr);
  EXPECT_EQ(ctl.OldBitmap()->Pixels(), shown);
  ctl.Stop();
}

TEST_F(ControlTest, TransparentPartsOfTheNewPictureComeUpWhite) {
  ctl.SetManual(true);
  ctl.Picture().SetGraphic(TGraphic{Solid(2, 1, kRed), {0, 255}});
  ctl.Execute();
  EXPECT_EQ(ctl.NewBitmap()->Pixels().Pixel(0, 0), Bgr::FromColor(kWhite));
  EXPECT_EQ(ctl.NewBitmap()->Pixels().Pixel(1, 0), Bgr::FromColor(kRed));
  ctl.Stop();
}

// Counts what a paint drew or filled; optionally runs something in the
// middle of it.
class RecordingCanvas final : public TControlCanvas {
 public:
  void Draw(int32_t, int32_t, const TBitmap&) override { Drawn(); }
  void FillRect(const Rect&, TColor) override { Drawn(); }
  void Drawn() {
    ++draws;
    if (during) during();
  }
  Rect ClipRect() const override { return {0, 0, 1000, 1000}; }
  int draws = 0;
  std::function<void()> during;
};

TEST_F(ControlTest, PaintFromAnotherThreadOrWhilePaintingIsDropped) {
  RecordingCanvas canvas;
  std::thread other([&] { ctl.WMPaint(canvas); });
  other.join();
  EXPECT_EQ(canvas.draws, 0);

  canvas.during = [&] {
    EXPECT_TRUE(ctl.InPaint());
    ctl.WMPaint(canvas);  // re-entered: dropped
  };
  ctl.WMPaint(canvas);
  EXPECT_EQ(canvas.draws, 1);
  EXPECT_FALSE(ctl.InPaint());

  // An error while painting still ends the paint.
  canvas.during = [] { throw std::runtime_error("paint failed"); };
  EXPECT_THROW(ctl.WMPaint(canvas), std::runtime_error);
  EXPECT_FALSE(ctl.InPaint());
}

TEST_F(ControlTest, ControlTooLargeForABitmapPaintsNothing) {
  RecordingCanvas canvas;
  ctl.SetBounds(0, 0, 100000, 100000);
  ctl.WMPaint(canvas);
  EXPECT_EQ(canvas.draws, 0);
  EXPECT_FALSE(ctl.InPaint());
  ctl.SetBounds(0, 0, 30, 20);
  ctl.WMPaint(canvas);
  EXPECT_EQ(canvas.draws, 1);
}

// A refused size is a failure the caller sees, and the bitmap stays whole.
TEST(TBitmapSize, RefusedSizeFailsAndKeepsThePixels) {
  TBitmap b;
  b.Canvas.BrushColor = kRed;
  ASSERT_TRUE(b.SetSize(3, 2));
  const Bitmap before = b.Pixels();
  EXPECT_EQ(before.Pixel(2, 1), Bgr::FromColor(kRed));
  const Result<void> r = b.SetSize(100000, 100000);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.Message(), "bitmap size 100000x100000 not allowed");
  EXPECT_EQ(b.Pixels(), before);
  ASSERT_TRUE(b.SetSize(0, 5));
  EXPECT_TRUE(b.Empty());
}

TEST_F(ControlTest, MouseEnterAndLeaveReachTheEvents) {
  std::string seen;
  ctl.OnMouseEnter = [&](TCustomOrbelscreen*) { seen += "enter "; };
  ctl.OnMouseLeave = [&](TCustomOrbelscreen*) { seen += "leave"; };
  ctl.CMMouseEnter();
  ctl.CMMouseLeave();
  EXPECT_EQ(seen, "enter leave");
}

}  // namespace
}  // namespace orbel::testing
