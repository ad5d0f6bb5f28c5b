// One motion frame of a full-screen picture (DrawMotionFrame: the view
// resampled into the picture's rectangle) at 1920 x 1080 and 3840 x 2160,
// on each pixel path, against a plain copy of the same frame (memcpy) timed
// right before every motion frame on the same clock, the thread's processor
// time. The views run through a whole zoom-in interval at MotionZoom=12,
// fifty frames, so every magnification the show draws is in the figure.
//
// Counters: frame_ns and copy_ns (medians), x_copy the frame over the copy,
// core_pct_25fps the share of one core 25 frames a second take.
//
//   build/linux/bench/motion_bench
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench_stage.h"
#include "pictureshow/motion/motion_frames.h"
#include "pictureshow/motion/motion_path.h"
#include "raster/pixel_path.h"
#include "thread_clock.h"

namespace orbel {
namespace {

constexpr int kFramesPerInterval = 50;
constexpr int32_t kZoomPercent = 12;

void MotionFrame(benchmark::State& state, int32_t w, int32_t h, PixelPath path) {
  if (!PixelPathAvailable(path)) {
    state.SkipWithError("this processor has not got the path");
    return;
  }
  TMotionSource source;
  source.Content = Pattern(w, h, 1);
  source.At = Rect::FromXYWH(0, 0, w, h);
  Bitmap frame = source.Content, copy(w, h);
  const TMotionPlan plan{true, 0.3, 0.6};
  std::vector<double> frames, copies;
  int k = 0;
  for (auto _ : state) {
    const RectF view =
        MotionView({w, h}, static_cast<double>(k) / (kFramesPerInterval - 1), kZoomPercent, plan);
    k = (k + 1) % kFramesPerInterval;
    const double t0 = ThreadCpuSeconds();
    std::memcpy(copy.Data(), frame.Data(), frame.ByteSize());
    benchmark::ClobberMemory();
    const double t1 = ThreadCpuSeconds();
    DrawMotionFrame(source, view, frame, path);
    benchmark::ClobberMemory();
    const double t2 = ThreadCpuSeconds();
    copies.push_back((t1 - t0) * 1e9);
    frames.push_back((t2 - t1) * 1e9);
  }
  const double frameNs = Median(frames), copyNs = Median(copies);
  state.counters["frame_ns"] = frameNs;
  state.counters["copy_ns"] = copyNs;
  state.counters["x_copy"] = frameNs / copyNs;
  state.counters["core_pct_25fps"] = frameNs * 25 / 1e9 * 100;
}

const bool kRegistered = [] {
  const std::pair<const char*, PixelPath> paths[] = {
      {"Plain", PixelPath::Plain}, {"SSE2", PixelPath::Sse2}, {"AVX2", PixelPath::Avx2}};
  for (const Size size : {Size{1920, 1080}, Size{3840, 2160}})
    for (const auto& [name, path] : paths)
      benchmark::RegisterBenchmark(("MotionFrame/" + std::to_string(size.Width) + "x" +
                                    std::to_string(size.Height) + "/" + name)
                                       .c_str(),
                                   MotionFrame, size.Width, size.Height, path)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(kFramesPerInterval);
  return true;
}();

}  // namespace
}  // namespace orbel
