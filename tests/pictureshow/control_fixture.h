// Shared pieces of the control tests: a clock the test controls, the
// bounded pump loop, solid-colour pictures, and a control on a headless
// window.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "components/application.h"
#include "hosts/headless/headless_window.h"
#include "pictureshow/orbelscreen.h"
#include "platform/headless/virtual_ticks.h"
#include "support/pump_until.h"

namespace orbel::testing {

// The headless clock: moves only when read or slept on.
using FakeTicks = platform::VirtualTicks;

inline Bitmap Solid(int32_t w, int32_t h, TColor c) {
  Bitmap b(w, h);
  b.Fill(Bgr::FromColor(c));
  return b;
}

inline void SetSolidPicture(TCustomOrbelscreen& ctl, int32_t w, int32_t h, TColor c) {
  ctl.Picture().SetBitmap(Solid(w, h, c));
}

inline int CountPixels(const Bitmap& b, const Rect& r, TColor c) {
  int n = 0;
  for (int32_t y = r.Top; y < r.Bottom; ++y)
    for (int32_t x = r.Left; x < r.Right; ++x) n += b.Pixel(x, y) == Bgr::FromColor(c);
  return n;
}

constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00, kWhite = 0xFFFFFF,
                 kBlack = 0;

// ctl filling window in color, on ticks, not sizing itself to its
// pictures.
inline void FillWindow(TCustomOrbelscreen& ctl, platform::HeadlessWindow& window, TColor color,
                       FakeTicks& ticks) {
  ctl.SetAutoSize(false);
  ctl.SetParent(&window);
  const Rect client = window.ClientRect();
  ctl.SetBounds(0, 0, client.Width(), client.Height());
  ctl.SetColor(color);
  ctl.SetTickSource(&ticks);
}

// A control filling a 20 x 10 headless window, on the fake clock, not
// sizing itself to its pictures, with progress and completion recorded.
class ControlTest : public ::testing::Test {
 protected:
  ControlTest() : window(20, 10, kBlack) {
    FillWindow(ctl, window, kBlack, ticks);
    ctl.OnProgress = [this](TCustomOrbelscreen* s) {
      EXPECT_TRUE(InMainThread());
      positions.push_back(s->Progress());
      frameTimes.push_back(ticks.Now());
    };
    ctl.OnComplete = [this](TCustomOrbelscreen*) {
      EXPECT_TRUE(InMainThread());
      ++completions;
    };
    window.Update();
  }
  // Runs a transition to red with the given settings and waits for its
  // end; whether it ended in time.
  bool RunToEnd() {
    ctl.Execute();
    return PumpUntil([this] { return !ctl.Busy(); });
  }

  platform::HeadlessWindow window;
  FakeTicks ticks;
  TOrbelscreen ctl{platform::SystemFileSystem()};
  std::vector<uint8_t> positions;
  std::vector<uint32_t> frameTimes;
  int completions = 0;
};

}  // namespace orbel::testing
