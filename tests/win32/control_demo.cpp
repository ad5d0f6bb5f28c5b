// control_demo: a picture-show control on a real window, for the end-to-end
// test tests/wine/control_window_test.sh and for measuring frame pacing.
//
//   control_demo check DIR   runs transitions between two generated
//                            pictures and pauses at known states
//   control_demo pace        prints the duration of whole transitions and
//                            the cost of a frame around its composition
//
// check: at every pause NAME the program writes DIR/NAME.bmp (what the
// window's client area must show), optionally DIR/NAME.differ-*.bmp (images
// it must not show), then DIR/NAME.ready, and waits until DIR/NAME.go
// appears, processing messages meanwhile. The window is a borderless popup
// at the screen's top-left corner, so screen and client coordinates agree.
// Pauses inside a running transition are taken from its progress event, so
// they land on a known frame however fast or slow the machine is.
//
// Exit code 0 when every transition ran as expected, 1 on a failed check of
// the program's own (printed), 2 on bad arguments, 3 when the test script
// did not answer in time.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "codecs/bmp_io.h"
#include "components/application.h"
#include "hosts/win32/form_window.h"
#include "pictureshow/compositor/compose_frame.h"
#include "pictureshow/orbelscreen.h"
#include "platform/win32/message_pump.h"

namespace orbel {
namespace {

struct CheckFailed : std::exception {
  explicit CheckFailed(std::string m) : message(std::move(m)) {}
  const char* what() const noexcept override { return message.c_str(); }
  std::string message;
};

struct NoAnswer : std::exception {};

void Expect(bool ok, const std::string& what) {
  if (!ok) throw CheckFailed(what);
}

// Channels never all zero, so the pictures hold no pure black unless asked.
Bitmap Pattern(int32_t w, int32_t h, int seed) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      b.SetPixel(x, y,
                 {static_cast<uint8_t>(40 + (x * 3 + seed) % 200),
                  static_cast<uint8_t>(30 + (y * 5 + seed * 2) % 210),
                  static_cast<uint8_t>(20 + ((x ^ y) + seed * 3) % 220)});
  return b;
}

// A form at the screen's top-left corner with one control filling it.
struct Stage {
  platform::TFormWindow form;
  TOrbelscreen ctl{platform::SystemFileSystem()};
  int completions = 0;

  Stage(int32_t w, int32_t h, TColor color)
      : form({.Caption = "Orbel control window",
              .Bounds = {0, 0, w, h},
              .Style = WS_POPUP,
              .ExStyle = WS_EX_TOPMOST,
              .Parent = nullptr,
              .Color = 0}) {
    ctl.SetAutoSize(false);
    ctl.SetParent(&form);
    ctl.SetAlign(alClient);
    ctl.SetColor(color);
    ctl.SetBgMode(bmNone);
    ctl.SetCenter(true);
    ctl.OnComplete = [this](TCustomOrbelscreen*) { ++completions; };
    form.Show(SW_SHOWNORMAL);
    form.Update();
  }

  // Runs a transition to picture with the given settings up to its end.
  void RunTo(const Bitmap& picture, TShowStyle style, bool threaded) {
    ctl.Picture().SetBitmap(picture);
    ctl.SetStyle(style);
    ctl.SetThreaded(threaded);
    const int before = completions;
    ctl.Execute();
    const DWORD start = GetTickCount();
    while (ctl.Busy() && GetTickCount() - start < 60000) {
      WaitForMessage(50);
      ProcessMessages();
    }
    Expect(!ctl.Busy(), "a transition did not end within a minute");
    Expect(completions == before + 1, "a transition ended without exactly one completion");
  }
};

// The client area showing picture centred over the control's colour.
Bitmap Scene(int32_t w, int32_t h, TColor color, const Bitmap& picture, int32_t left, int32_t top) {
  Bitmap s(w, h);
  s.Fill(Bgr::FromColor(color));
  for (int32_t y = 0; y < picture.Height(); ++y)
    for (int32_t x = 0; x < picture.Width(); ++x)
      if (s.Bounds().Contains({left + x, top + y}))
        s.SetPixel(left + x, top + y, picture.Pixel(x, y));
  return s;
}

class Handshake {
 public:
  explicit Handshake(std::string dir) : dir_(std::move(dir)) {}

  // Publishes what the window must show (and must not), then waits for the
  // script's answer, processing messages so the window stays responsive.
  void Pause(const std::string& name, const Bitmap& expected,
             const std::vector<Bitmap>& mustDiffer = {}) {
    Write(name + ".bmp", expected);
    for (size_t i = 0; i < mustDiffer.size(); ++i)
      Write(name + ".differ-" + std::to_string(i) + ".bmp", mustDiffer[i]);
    GdiFlush();
    const std::string ready = dir_ + "/" + name + ".ready";
    std::ofstream(ready).put('\n');
    const std::string go = dir_ + "/" + name + ".go";
    const DWORD start = GetTickCount();
    while (GetFileAttributesA(go.c_str()) == INVALID_FILE_ATTRIBUTES) {
      if (GetTickCount() - start > 180000) throw NoAnswer();
      ProcessMessages();
      WaitForMessage(20);
    }
    DeleteFileA(go.c_str());
  }

 private:
  void Write(const std::string& file, const Bitmap& b) {
    std::string error;
    Expect(WriteBmpFile(dir_ + "/" + file, b, error), error);
  }
  std::string dir_;
};

int RunCheck(const std::string& dir) {
  constexpr int32_t kW = 240, kH = 160, kPicW = 160, kPicH = 120;
  constexpr TColor kColor = 0x00503010;  // the control's colour around the picture
  constexpr int32_t kLeft = (kW - kPicW) / 2, kTop = (kH - kPicH) / 2;
  Stage stage(kW, kH, kColor);
  TOrbelscreen& ctl = stage.ctl;
  Handshake hand(dir);
  const Bitmap pictures[2] = {Pattern(kPicW, kPicH, 0), Pattern(kPicW, kPicH, 77)};
  const Bitmap scenes[2] = {Scene(kW, kH, kColor, pictures[0], kLeft, kTop),
                            Scene(kW, kH, kColor, pictures[1], kLeft, kTop)};

  // The first picture, at once.
  ctl.SetStep(4);
  ctl.SetDelay(30);
  stage.RunTo(pictures[0], 0, false);
  hand.Pause("start", scenes[0]);

  // Wipe, cross-fade, curved wipe, dissolve: each paused at 48 % from its
  // progress event (inside the worker's marshalled step, or inside the
  // loop), then run to its end. Both pacers draw on the user-interface
  // thread, so the pause holds the window still.
  struct Case {
    TShowStyle style;
    bool threaded;
  } cases[] = {{5, true}, {118, false}, {58, true}, {120, false}};
  int shown = 0;
  for (const Case& c : cases) {
    const int next = 1 - shown;
    const std::string name = "style" + std::to_string(c.style) + (c.threaded ? "-worker" : "-loop");
    bool paused = false;
    std::exception_ptr failure;
    ctl.OnProgress = [&](TCustomOrbelscreen* s) {
      if (paused || s->Progress() != 48) return;
      paused = true;
      try {
        const Rect r = s->PictureRect();
        hand.Pause(name + "-mid", Scene(kW, kH, kColor, s->ScreenBitmap().Pixels(), r.Left, r.Top),
                   {scenes[shown], scenes[next]});
      } catch (...) {
        failure = std::current_exception();
        s->Stop();
      }
    };
    try {
      stage.RunTo(pictures[next], c.style, c.threaded);
    } catch (const CheckFailed&) {
      if (!failure) throw;
    }
    if (failure) std::rethrow_exception(failure);
    Expect(paused, name + ": no frame at 48 %");
    ctl.OnProgress = nullptr;
    hand.Pause(name + "-end", scenes[next]);
    shown = next;
  }

  // Stop while the worker runs: it returns once the worker has ended (its
  // pending step and end notification served meanwhile), fires no
  // completion, and the window keeps the last frame; the next transition
  // starts from that frame.
  {
    const int next = 1 - shown;
    ctl.SetStep(1);
    ctl.SetStyle(5);
    ctl.SetThreaded(true);
    ctl.Picture().SetBitmap(pictures[next]);
    const int before = stage.completions;
    ctl.Execute();
    const DWORD start = GetTickCount();
    while (ctl.Busy() && ctl.Progress() < 20 && GetTickCount() - start < 60000) {
      WaitForMessage(5);
      ProcessMessages();
    }
    Expect(ctl.Busy() && ctl.Progress() >= 20, "stop: the transition did not get going");
    ctl.Stop();
    Expect(!ctl.Busy() && ctl.AnimateThread() == nullptr, "stop: still busy after Stop");
    const uint8_t at = ctl.Progress();
    Expect(at < 100, "stop: the transition had ended already");
    for (int i = 0; i < 10; ++i) {
      ProcessMessages();
      Sleep(10);
    }
    Expect(ctl.Progress() == at && stage.completions == before,
           "stop: the transition ran on or completed");
    const Rect r = ctl.PictureRect();
    hand.Pause("stopped", Scene(kW, kH, kColor, ctl.ScreenBitmap().Pixels(), r.Left, r.Top),
               {scenes[shown], scenes[next]});
    ctl.SetStep(4);
    stage.RunTo(pictures[next], 118, true);
    hand.Pause("after-stop-end", scenes[next]);
    shown = next;
  }

  // Destroying a control while its worker runs waits for the worker without
  // deadlock and fires no completion.
  {
    platform::TFormWindow other({.Caption = "Orbel control window 2",
                                 .Bounds = {0, 0, 64, 48},
                                 .Style = WS_POPUP,
                                 .ExStyle = 0,
                                 .Parent = nullptr,
                                 .Color = 0});
    int completed = 0;
    {
      TOrbelscreen local{platform::SystemFileSystem()};
      local.SetParent(&other);
      local.SetStep(1);
      local.SetThreaded(true);
      local.OnComplete = [&](TCustomOrbelscreen*) { ++completed; };
      local.Picture().SetBitmap(Pattern(32, 24, 5));
      local.Execute();
      const DWORD start = GetTickCount();
      while (local.Progress() < 5 && GetTickCount() - start < 60000) {
        WaitForMessage(5);
        ProcessMessages();
      }
      Expect(local.Busy() && local.Progress() >= 5, "destroy: the transition did not get going");
    }
    Expect(completed == 0, "destroy: completion fired while the control was destroyed");
  }

  // Transparent mode: black pixels of the composed image are left out, so
  // the window keeps what it showed there (the previous picture).
  Bitmap holed = Pattern(kPicW, kPicH, 150);
  const Rect hole{40, 30, 120, 90};
  holed.FillRect(hole, {0, 0, 0});
  Bitmap expected = scenes[shown];
  for (int32_t y = 0; y < kPicH; ++y)
    for (int32_t x = 0; x < kPicW; ++x)
      if (!hole.Contains({x, y})) expected.SetPixel(kLeft + x, kTop + y, holed.Pixel(x, y));
  ctl.TransparentMode = true;
  ctl.TransparentColor = 0;
  stage.RunTo(holed, 5, true);
  hand.Pause("transparent-end", expected,
             {Scene(kW, kH, kColor, holed, kLeft, kTop), scenes[shown]});
  return 0;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Figures for the closing notes; nothing here is asserted but the number of
// frames, which the step rule fixes.
int RunPace() {
  constexpr int32_t kW = 1024, kH = 768, kPicW = 800, kPicH = 600;
  Stage stage(kW, kH, 0);
  TOrbelscreen& ctl = stage.ctl;
  const Bitmap pictures[2] = {Pattern(kPicW, kPicH, 0), Pattern(kPicW, kPicH, 90)};
  ctl.SetStep(4);
  ctl.SetDelay(30);
  int frames = 0;
  ctl.OnProgress = [&](TCustomOrbelscreen*) { ++frames; };
  stage.RunTo(pictures[0], 0, false);

  constexpr int kRuns = 5;
  int n = 1;
  for (const bool threaded : {true, false}) {
    double total = 0, least = 1e9, most = 0;
    for (int i = 0; i < kRuns; ++i) {
      frames = 0;
      const auto t0 = std::chrono::steady_clock::now();
      stage.RunTo(pictures[n++ % 2], 5, threaded);
      const double took = Milliseconds(std::chrono::steady_clock::now() - t0);
      // The first frame (at 0, the previous transition having ended at 100)
      // and one per step.
      Expect(frames == 26, "Step 4 did not give 26 frames");
      total += took;
      least = std::min(least, took);
      most = std::max(most, took);
    }
    std::printf(
        "pace %s: Step 4, Delay 30, 25 steps: mean %.1f ms (x%.3f of 720 ms), min %.1f, max %.1f, "
        "%d runs\n",
        threaded ? "worker" : "loop", total / kRuns, total / kRuns / 720.0, least, most, kRuns);
  }

  // One forward frame through the control (compose, invalidate, paint the
  // changed area, copy it to the window) against the composition alone.
  ctl.OnProgress = nullptr;
  for (const TShowStyle style : {TShowStyle{5}, TShowStyle{118}, TShowStyle{58}}) {
    ctl.SetStyle(style);
    ctl.SetManual(true);
    ctl.Picture().SetBitmap(pictures[n++ % 2]);
    ctl.Execute();
    const Bitmap oldCopy = ctl.OldBitmap()->Pixels();
    const Bitmap newCopy = ctl.NewBitmap()->Pixels();
    Bitmap screenCopy(kPicW, kPicH);
    constexpr int kFrames = 60;
    double compose = 0, frame = 0;
    for (int i = 0; i < kFrames; ++i) {
      ctl.SetProgress(40);
      uint8_t progress = 44;
      const auto c0 = std::chrono::steady_clock::now();
      (void)ComposeFrame({oldCopy, newCopy, screenCopy, progress, ctl.Step(), style}, {});
      const auto c1 = std::chrono::steady_clock::now();
      ctl.SetProgress(44);
      GdiFlush();
      const auto c2 = std::chrono::steady_clock::now();
      compose += Milliseconds(c1 - c0);
      frame += Milliseconds(c2 - c1);
    }
    ctl.Stop();
    ctl.SetManual(false);
    std::printf("frame style %d: through the control %.3f ms, composition alone %.3f ms, x%.2f\n",
                style, frame / kFrames, compose / kFrames, frame / compose);
  }

  // What the system's copy of a whole picture to the window costs by
  // itself, for reading the figures above: most of a frame's cost around
  // its composition is this copy.
  {
    const Bitmap& b = pictures[0];
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = b.Width();
    bi.bmiHeader.biHeight = -b.Height();
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(stage.form.Handle());
    constexpr int kCopies = 60;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kCopies; ++i) {
      StretchDIBits(dc, 112, 84, b.Width(), b.Height(), 0, 0, b.Width(), b.Height(), b.Data(), &bi,
                    DIB_RGB_COLORS, SRCCOPY);
      GdiFlush();
    }
    const double copy = Milliseconds(std::chrono::steady_clock::now() - t0) / kCopies;
    ReleaseDC(stage.form.Handle(), dc);
    std::printf("copy of a whole %dx%d picture to the window alone: %.3f ms\n", b.Width(),
                b.Height(), copy);
  }
  return 0;
}

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  orbel::Application().SetPump(&orbel::platform::Win32MessagePump());
  try {
    if (command == "check" && argc == 3) return orbel::RunCheck(argv[2]);
    if (command == "pace" && argc == 2) return orbel::RunPace();
  } catch (const orbel::NoAnswer&) {
    std::fprintf(stderr, "control_demo: the test script did not answer\n");
    return 3;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "control_demo: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "usage: control_demo check DIR | control_demo pace\n");
  return 2;
}
