// present_bench: what a full-screen frame costs on a real window, as ratios
// to one plain copy of the same area to the window, all measured in this
// run (bench/present_wine.sh runs it under Wine on a 1920 x 1080 display).
//
//   present_bench [REPEATS]
//
// Printed, one figure a line:
// - the system's ways of putting 1920 x 1080 pixels from memory on the
//   window: BitBlt from a 32-bit DIB section (the baseline, "one plain
//   copy"), SetDIBitsToDevice and StretchDIBits of 24-bit rows, and the
//   form's back buffer (24-bit rows converted into it, then copied), also
//   for a narrow strip such as a wipe changes;
// - through the picture-show control on a borderless 1920 x 1080 form:
//   the whole control repainted (present alone), and one frame of the
//   cross-fade, which changes every pixel (compose + present), beside its
//   composition alone;
// - the frames per second a Step 1 / Delay 1 transition shows, run on its
//   worker as the saver runs it, for a few styles.
// Each figure waits for the window system to take the pixels (an idle
// message wait, where the system hands a window's drawing on), so the
// copies are compared with the same end point. The figures through the
// control are given through the back buffer and, for comparison, with
// StretchDIBits as the form window painted before it had one.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "components/application.h"
#include "hosts/win32/back_buffer.h"
#include "hosts/win32/form_window.h"
#include "pictureshow/compositor/compose_frame.h"
#include "pictureshow/orbelscreen.h"
#include "platform/win32/message_pump.h"

namespace orbel {
namespace {

constexpr int32_t kW = 1920, kH = 1080;

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The window system takes what was drawn when the thread waits idle.
void HandOn() {
  MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
  ProcessMessages();
}

double Time(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  HandOn();
  return Ms(std::chrono::steady_clock::now() - t0);
}

// The machine is shared: runs of f alternate with runs of the baseline,
// and the fastest of each are compared (the run least disturbed by other
// work), so load that comes and goes weighs on both alike.
struct Ratio {
  double ratio;
  double baseMs;
};
Ratio Against(const std::function<void()>& baseline, int repeats, const std::function<void()>& f) {
  double b = 1e9, c = 1e9;
  for (int i = 0; i < repeats; ++i) {
    b = std::min(b, Time(baseline));
    c = std::min(c, Time(f));
  }
  return {c / b, b};
}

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

// The saver's message loop while the transition runs.
void RunLoopWhileBusy(const TOrbelscreen& ctl) {
  while (ctl.Busy()) {
    WaitForMessage(50);
    ProcessMessages();
  }
}

BITMAPINFO Info(int32_t w, int32_t h, WORD bits) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = bits;
  bi.bmiHeader.biCompression = BI_RGB;
  return bi;
}

int Run(int repeats) {
  platform::TFormWindow form({.Caption = "present bench",
                              .Bounds = {0, 0, kW, kH},
                              .Style = WS_POPUP,
                              .ExStyle = WS_EX_TOPMOST,
                              .Parent = nullptr,
                              .Color = 0});
  TOrbelscreen ctl{platform::SystemFileSystem()};
  ctl.SetAutoSize(false);
  ctl.SetParent(&form);
  ctl.SetAlign(alClient);
  ctl.SetColor(0);
  ctl.SetCenter(true);
  form.Show(SW_SHOWNORMAL);
  form.Update();
  const Rect client = form.ClientRect();
  if (client.Width() != kW || client.Height() != kH) {
    std::printf("the window is %dx%d, not %dx%d: run on a display of that size\n", client.Width(),
                client.Height(), kW, kH);
    return 1;
  }
  const Bitmap pictures[2] = {Pattern(kW, kH, 0), Pattern(kW, kH, 90)};

  // --- the system's copies ---------------------------------------------------
  HDC dc = GetDC(form.Handle());
  const BITMAPINFO bi32 = Info(kW, kH, 32), bi24 = Info(kW, kH, 24);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &bi32, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, dib);
  StretchDIBits(mem, 0, 0, kW, kH, 0, 0, kW, kH, pictures[1].Data(), &bi24, DIB_RGB_COLORS,
                SRCCOPY);
  const auto baseline = [&] { BitBlt(dc, 0, 0, kW, kH, mem, 0, 0, SRCCOPY); };
  const Ratio setDib = Against(baseline, repeats, [&] {
    SetDIBitsToDevice(dc, 0, 0, kW, kH, 0, 0, 0, kH, pictures[0].Data(), &bi24, DIB_RGB_COLORS);
  });
  const Ratio stretch24 = Against(baseline, repeats, [&] {
    StretchDIBits(dc, 0, 0, kW, kH, 0, 0, kW, kH, pictures[1].Data(), &bi24, DIB_RGB_COLORS,
                  SRCCOPY);
  });
  std::printf(
      "baseline: one plain copy of %dx%d to the window (BitBlt of a 32-bit DIB section), "
      "fastest %.3f ms\n",
      kW, kH, setDib.baseMs);
  std::printf("SetDIBitsToDevice of 24-bit rows: x%.2f\n", setDib.ratio);
  std::printf("StretchDIBits of 24-bit rows: x%.2f\n", stretch24.ratio);
  {
    platform::TBackBuffer back;
    if (back.Ensure(dc, kW, kH)) {
      const Ratio convert = Against(baseline, repeats, [&] {
        GdiFlush();
        back.Put(pictures[0], 0, 0, {0, 0, kW, kH});
      });
      const Ratio convertCopy = Against(baseline, repeats, [&] {
        GdiFlush();
        back.Put(pictures[0], 0, 0, {0, 0, kW, kH});
        BitBlt(dc, 0, 0, kW, kH, back.Dc(), 0, 0, SRCCOPY);
      });
      std::printf("24-bit rows converted into the back buffer: x%.2f, and copied: x%.2f\n",
                  convert.ratio, convertCopy.ratio);
      constexpr int32_t kStrip = 20;
      const Ratio stripBack = Against(baseline, repeats, [&] {
        GdiFlush();
        back.Put(pictures[0], 500, 0, {500, 0, 500 + kStrip, kH});
        BitBlt(dc, 500, 0, kStrip, kH, back.Dc(), 500, 0, SRCCOPY);
      });
      const BITMAPINFO biStrip = Info(kW, kH, 24);
      const Ratio stripStretch = Against(baseline, repeats, [&] {
        StretchDIBits(dc, 500, 0, kStrip, kH, 500, 0, kStrip, kH, pictures[0].Data(), &biStrip,
                      DIB_RGB_COLORS, SRCCOPY);
      });
      std::printf("a %dx%d strip: x%.3f through the back buffer, x%.3f by StretchDIBits\n", kStrip,
                  kH, stripBack.ratio, stripStretch.ratio);
    }
  }

  // --- through the control, by StretchDIBits and through the back buffer -------
  // The two paths take turns frame by frame, so they see the same load and
  // neighbouring positions of a transition.
  const auto both = [&](const char* what, const std::function<void()>& f) {
    double base = 1e9, plain = 1e9, buffered = 1e9;
    for (int i = 0; i < repeats; ++i) {
      base = std::min(base, Time(baseline));
      form.UseBackBuffer = false;
      plain = std::min(plain, Time(f));
      form.UseBackBuffer = true;
      buffered = std::min(buffered, Time(f));
    }
    std::printf("%s: x%.2f through the back buffer, x%.2f by StretchDIBits\n", what,
                buffered / base, plain / base);
  };
  ctl.Picture().SetBitmap(pictures[0]);
  ctl.SetStyle(0);
  ctl.SetThreaded(false);
  ctl.Execute();
  both("present alone (the whole control repainted)", [&] { ctl.Refresh(); });

  int n = 1;
  for (const TShowStyle style : {TShowStyle{118}, TShowStyle{1}, TShowStyle{58}}) {
    ctl.SetStyle(style);
    ctl.SetManual(true);
    ctl.Picture().SetBitmap(pictures[n++ % 2]);
    ctl.Execute();
    Bitmap screen(ctl.OldBitmap()->Pixels().Width(), ctl.OldBitmap()->Pixels().Height());
    const Bitmap oldCopy = ctl.OldBitmap()->Pixels(), newCopy = ctl.NewBitmap()->Pixels();
    uint8_t p = 1;
    const Ratio compose = Against(baseline, repeats, [&] {
      uint8_t progress = p = static_cast<uint8_t>(1 + p % 98);
      (void)ComposeFrame({oldCopy, newCopy, screen, progress, 1, style}, {});
    });
    std::printf("style %d: compose alone x%.2f\n", style, compose.ratio);
    p = 1;
    both(("style " + std::to_string(style) + ": compose + present").c_str(),
         [&] { ctl.SetProgress(p = static_cast<uint8_t>(1 + p % 98)); });
    ctl.Stop();
    ctl.SetManual(false);
  }
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(dib);
  ReleaseDC(form.Handle(), dc);

  // --- a real transition: Step 1, Delay 1, on its worker ----------------------
  ctl.SetStep(1);
  ctl.SetDelay(1);
  ctl.SetThreaded(true);
  int frames = 0;
  ctl.OnProgress = [&](TCustomOrbelscreen*) { ++frames; };
  for (const TShowStyle style : {TShowStyle{118}, TShowStyle{1}, TShowStyle{58}}) {
    for (const bool buffered : {false, true, false, true}) {
      form.UseBackBuffer = buffered;
      ctl.SetStyle(style);
      ctl.Picture().SetBitmap(pictures[n++ % 2]);
      frames = 0;
      const auto t0 = std::chrono::steady_clock::now();
      ctl.Execute();
      RunLoopWhileBusy(ctl);
      const double took = Ms(std::chrono::steady_clock::now() - t0);
      std::printf(
          "style %d, Step 1, Delay 1, full screen, %s: %d frames in %.0f ms, %.1f frames/s\n",
          style, buffered ? "back buffer" : "StretchDIBits", frames, took, frames * 1000.0 / took);
    }
  }
  return 0;
}

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  orbel::Application().SetPump(&orbel::platform::Win32MessagePump());
  const int repeats = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
  return orbel::Run(repeats);
}
