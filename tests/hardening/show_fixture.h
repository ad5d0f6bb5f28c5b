// A whole show on the headless platform for long and faulty runs: a saver
// folder in memory holding real picture files of every kind the show
// loads, a 120 x 90 window, the show's transitions on their worker thread
// as the saver runs them, and a clock that moves only when the show sleeps
// or the test lets an interval pass, so a thousand transitions take
// seconds. Unlike the tests' recording clock it keeps nothing per sleep:
// a soak must not see the test's own bookkeeping grow.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "components/application.h"
#include "hosts/headless/headless_window.h"
#include "platform/headless/headless_pump.h"
#include "saver/run_orbelscreen.h"
#include "support/memory_show_services.h"

namespace orbel::testing {

inline constexpr char kSaverExe[] = "C:\\Savers\\Soak.scr";
inline constexpr char kSaverDir[] = "C:\\Savers\\";

// The bytes of a file of tests/data/pictures.
inline std::string FixturePicture(const std::string& name) {
  std::ifstream in(std::string(ORBEL_TEST_DATA_DIR) + "/pictures/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ForwardClock final : public platform::TickSource {
 public:
  uint32_t GetTickCount() override { return now_.fetch_add(1); }
  void Sleep(uint32_t ms) override { now_.fetch_add(ms); }
  void WaitForMessage(platform::MessagePump&, uint32_t ms) override { now_.fetch_add(ms); }
  void Pass(uint32_t ms) { now_.fetch_add(ms); }

 private:
  std::atomic<uint32_t> now_{1000};
};

class HardShow {
 public:
  HardShow() : pump(clock) {
    previous_ = &Application().Pump();
    Application().SetPump(&pump);
  }
  ~HardShow() {
    runner.reset();
    Application().SetPump(previous_);
  }
  HardShow(const HardShow&) = delete;
  HardShow& operator=(const HardShow&) = delete;

  // A file beside the saver, listed in Pictures.
  void AddPicture(const std::string& name, std::string bytes) {
    files.AddFile(kSaverDir + name, std::move(bytes));
    setting.Pictures.push_back(kSaverDir + name);
  }
  void Start() {
    runner = std::make_unique<TRunOrbelscreen>(window, TShowWindow::kFullScreen, saver.On(&clock));
    runner->Control().SetThreaded(true);
  }
  // Lets the timer's period pass and the transition it starts run to its
  // end; false when the show did not come back to rest in 30 s.
  bool Cycle() {
    clock.Pass(runner->Timer().Interval());
    ProcessMessages();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (runner->Control().Busy()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      ProcessMessages();
      std::this_thread::yield();
    }
    ProcessMessages();  // the completion, delivered from the worker
    window.Update();
    window.PaintedRects.clear();  // the test host's record, not the show's
    return true;
  }
  // The colour in the middle of the window.
  TColor Shown() const {
    const Bgr p = window.Surface().Pixel(60, 45);
    return p.ToColor();
  }

  ForwardClock clock;
  platform::HeadlessPump pump;
  MemoryShowServices saver{kSaverExe};
  MemoryFileSystem& files = saver.files;
  TSaverSetting& setting = saver.setting;
  platform::HeadlessWindow window{120, 90, 0x00010101};
  std::unique_ptr<TRunOrbelscreen> runner;

 private:
  platform::MessagePump* previous_;
};

}  // namespace orbel::testing
