// What one motion frame costs the show: the control drawing the frame of a
// full-screen photo with a caption over it into what it shows and
// repainting the picture's rectangle on a window in memory, against the
// repaint of the same rectangle alone (the baseline, what a frame costs
// when nothing is drawn), at 1920 x 1080 and 3840 x 2160, one thread.
//
// Counters of BM_ShowMotionFrame: ns_frame, processor ns per frame;
// x_repaint, that over the baseline's ns per repaint; core_at_25fps, the
// share of one core 25 frames a second take (ns_frame x 25 / 1e9).
//
//   build/linux/bench/show_motion_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <vector>

#include "bench_stage.h"
#include "codecs/bmp_io.h"
#include "components/application.h"
#include "platform/headless/headless_pump.h"
#include "platform/headless/virtual_ticks.h"

namespace orbel {
namespace {

platform::HeadlessPump g_pump;
const bool g_pumpInstalled = (Application().SetPump(&g_pump), true);

// A full-screen photo shown with its motion, the caption at the bottom.
struct MotionStage : BenchStage {
  platform::VirtualTicks ticks;
  explicit MotionStage(Size size) : BenchStage(size) {
    ctl.SetTickSource(&ticks);
    ctl.SetThreaded(false);
    ctl.SetStyle(0);
    TPreparationOptions& o = ctl.Preparation().Options;
    o.KeepMotionSource = true;
    o.CaptionText = "Evening over the lake, 22 June 2019";
    o.CaptionPosition = kCaptionControlBottom;
    o.CaptionFont.Size = 24;
    o.CaptionFont.Color = 0x00FFFFFF;
    const std::vector<uint8_t> bytes = EncodeBmp24(Pattern(size.Width, size.Height, 7));
    if (!ctl.LoadFromMemory("photo.bmp", bytes)) return;
    std::optional<TMotionSource> source = ctl.Preparation().TakeMotionSource();
    if (!source) return;
    ctl.SetMotion(TPictureMotion{std::move(*source), {true, 0.3, 0.6}, 12});
    ctl.Execute();
    window.Update();
  }
};

double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double g_repaintNs[2] = {0, 0};

void BM_Repaint(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  MotionStage stage(index ? Size{3840, 2160} : Size{1920, 1080});
  if (!stage.ctl.Motion()) return state.SkipWithError("no motion to draw");
  const Rect at = stage.ctl.Motion()->Source.At;
  const double start = ThreadSeconds();
  for (auto _ : state) {
    stage.ctl.InvalidatePictureRect(at);
    stage.ctl.Update();
  }
  g_repaintNs[index] = (ThreadSeconds() - start) * 1e9 / static_cast<double>(state.iterations());
}

void BM_ShowMotionFrame(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  MotionStage stage(index ? Size{3840, 2160} : Size{1920, 1080});
  if (!stage.ctl.Motion()) return state.SkipWithError("no motion to draw");
  int64_t frame = 0;
  const double start = ThreadSeconds();
  for (auto _ : state) {
    // Frames over one 8-second interval at 25 frames a second.
    if (!stage.ctl.DrawMotion(static_cast<double>(frame % 200) / 199.0))
      return state.SkipWithError("no frame drawn");
    ++frame;
  }
  const double ns = (ThreadSeconds() - start) * 1e9 / static_cast<double>(state.iterations());
  state.counters["ns_frame"] = ns;
  state.counters["x_repaint"] = g_repaintNs[index] > 0 ? ns / g_repaintNs[index] : 0;
  state.counters["core_at_25fps"] = ns * 25 / 1e9;
}

BENCHMARK(BM_Repaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowMotionFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbel
