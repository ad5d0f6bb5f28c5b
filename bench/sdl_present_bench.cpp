// sdl_present_bench: what putting the show's frames on the screen costs the
// Linux front end, on the display it runs on, full screen at the display's
// size (bench/present_sdl.sh runs it on private Xvfb displays of
// 1920x1080 and 3840x2160).
//
// The window is the front end's own TSdlScreen; the show is the picture-show
// control on the headless host window, as in imagesaver. Each figure is
// taken for two ways of presenting, alternating in the same run:
//   sdl_blit  the show's rows wrapped as a 24-bit SDL surface and blitted
//             into the window surface (SDL converts), then the rectangles
//             updated: how the front end presented before the widened copy;
//   screen    TSdlScreen::Present: the rows widened into the window surface
//             (the front end now paints into that surface directly, see
//             PresentAlone).
//
// Transition/style:S  (a) a Step 1 / Delay 1 transition on its worker
//   thread, driven by the front end's loop (SDL's input polled, the pump's
//   calls run, the repainted rectangles presented, the pump waited on).
//   fps_*: frames shown per second (medians over the iterations);
//   cpu_ms_*: the process's processor time per frame (both threads);
//   x11_ms_*: the X server's processor time per frame, when ORBEL_XVFB_PID
//   names it (the copy into the screen happens there, behind XSync).
// FrameCpu/style:S  (b) the frames of a transition held by hand, each
//   composed alone (from the control's pictures onto a screen of the
//   bench's) and then shown through the control and presented, alternating
//   frame by frame. x_compose_*: the process's processor time for the
//   shown frames / for the compositor alone (the process's, as SDL's
//   texture framebuffer renders on threads of its own; nothing else of
//   ours runs while the transition is held); wall_ms_*: a shown frame's
//   wall time (it waits for the server); x11_ms_*: the server's time.
// FullFrame  one whole-screen frame: the copy alone into the window
//   surface (thread CPU, copy_ms_*), and presented (wall, present_ms_*).
// PresentAlone  the whole control repainted and presented, over one blit
//   of the frame (the screen's copy of the whole area): x_blit (wall),
//   x_blit_cpu (this thread's processor time).
// UpdateRects  the rectangles of the frame at 50 of the style that repaints
//   the most pieces (region styles repaint one rectangle, their bounding
//   box) handed to SDL_UpdateWindowSurfaceRects as they are, and as their
//   one bounding box: wall time each, the count, and how much of the box
//   they cover.
//
//   build/linux/bench/sdl_present_bench --benchmark_filter=Transition
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/sdl/sdl_screen.h"
#include "components/application.h"
#include "hosts/headless/headless_window.h"
#include "pictureshow/compositor/compose_frame.h"
#include "pictureshow/orbelscreen.h"
#include "platform/headless/headless_pump.h"

namespace orbel {
namespace {

platform::HeadlessPump g_pump;  // made on the thread that runs main
TSdlScreen* g_screen = nullptr;
Size g_size;

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double ThreadCpu() { return Seconds(CLOCK_THREAD_CPUTIME_ID); }
double ProcessCpu() { return Seconds(CLOCK_PROCESS_CPUTIME_ID); }
double Wall() { return Seconds(CLOCK_MONOTONIC); }

// The X server's processor time so far (utime + stime of /proc/PID/stat),
// or a negative value when its pid is not given.
double ServerCpu() {
  static const char* pid = std::getenv("ORBEL_XVFB_PID");
  if (!pid) return -1;
  std::ifstream stat(std::string("/proc/") + pid + "/stat");
  std::string s((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = s.rfind(')');
  if (close == std::string::npos) return -1;
  std::vector<std::string> fields;
  size_t at = close + 2;
  while (at < s.size() && fields.size() < 13) {
    const size_t end = s.find(' ', at);
    fields.push_back(s.substr(at, end - at));
    at = end == std::string::npos ? s.size() : end + 1;
  }
  if (fields.size() < 13) return -1;
  // Fields 14 and 15 of the line; the list starts at field 3.
  return static_cast<double>(std::stoll(fields[11]) + std::stoll(fields[12])) /
         static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// --- the two ways of presenting ---------------------------------------------

// The present step as the front end had it before the widened copy.
void PresentBySdlBlit(const Bitmap& surface, const std::vector<Rect>& rects) {
  SDL_Window* window = SDL_GetWindowFromID(g_screen->WindowId());
  SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!target) return;
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(surface.Data()), surface.Width(), surface.Height(), 24,
      static_cast<int>(surface.Stride()), SDL_PIXELFORMAT_BGR24);
  if (!source) return;
  const Rect limit = surface.Bounds().Intersected(Rect{0, 0, target->w, target->h});
  std::vector<SDL_Rect> shown;
  for (const Rect& r : rects) {
    const Rect c = r.Intersected(limit);
    if (c.IsEmpty()) continue;
    SDL_Rect s{c.Left, c.Top, c.Width(), c.Height()};
    SDL_Rect d = s;
    if (SDL_BlitSurface(source, &s, target, &d) == 0) shown.push_back(s);
  }
  SDL_FreeSurface(source);
  if (!shown.empty())
    SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size()));
}

void PresentByScreen(const Bitmap& surface, const std::vector<Rect>& rects) {
  g_screen->Present(surface, rects);
}

using Presenter = void (*)(const Bitmap&, const std::vector<Rect>&);
struct Way {
  const char* name;
  Presenter present;
};
constexpr Way kWays[2] = {{"sdl_blit", PresentBySdlBlit}, {"screen", PresentByScreen}};

// --- the show on the headless host ------------------------------------------

Bitmap Pattern(int32_t w, int32_t h, int seed) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* p = b.Row(y);
    for (int32_t x = 0; x < w; ++x, p += 3) {
      p[0] = static_cast<uint8_t>(40 + (x * 3 + seed) % 200);
      p[1] = static_cast<uint8_t>(30 + (y * 5 + seed * 2) % 210);
      p[2] = static_cast<uint8_t>(20 + ((x ^ y) + seed * 3) % 220);
    }
  }
  return b;
}

const Bitmap& Picture(int n) {
  static const Bitmap pictures[2] = {Pattern(g_size.Width, g_size.Height, 0),
                                     Pattern(g_size.Width, g_size.Height, 90)};
  return pictures[n % 2];
}

struct Stage {
  // In memory, or painting into target.
  std::unique_ptr<platform::HeadlessWindow> window;
  platform::HeadlessWindow& client;
  TOrbelscreen ctl{platform::SystemFileSystem()};
  size_t rects = 0;  // rectangles presented
  double area = 0;   // their area, in screens
  int presents = 0;  // presents of at least one rectangle
  explicit Stage(TShowStyle style, std::unique_ptr<platform::PaintTarget> target = nullptr)
      : window(target ? std::make_unique<platform::HeadlessWindow>(std::move(target))
                      : std::make_unique<platform::HeadlessWindow>(g_size.Width, g_size.Height)),
        client(*window) {
    ctl.SetAutoSize(false);
    ctl.SetParent(&client);
    ctl.SetAlign(alClient);
    ctl.SetColor(0);
    ctl.SetBgMode(bmNone);
    ctl.SetCenter(true);
    ctl.SetStep(1);
    ctl.SetDelay(1);
    ctl.Picture().SetBitmap(Picture(1));
    ctl.SetStyle(0);
    ctl.Execute();  // the first picture shown at once
    while (ctl.Busy()) Turn(PresentByScreen);
    ctl.SetStyle(style);
  }
  // What the front end's loop does after running the pump's calls: paint
  // what the show invalidated and present exactly those rectangles.
  void PresentPainted(Presenter present) {
    client.Update();
    if (client.PaintedRects.empty()) return;
    present(client.Surface(), client.PaintedRects);
    rects += client.PaintedRects.size();
    for (const Rect& r : client.PaintedRects)
      area += static_cast<double>(r.Width()) * r.Height() /
              (static_cast<double>(g_size.Width) * g_size.Height);
    ++presents;
    client.PaintedRects.clear();
  }
  // One turn of the front end's loop.
  void Turn(Presenter present) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    g_pump.ProcessMessages();
    PresentPainted(present);
    if (ctl.Busy()) g_pump.WaitForMessage(10);
  }
};

// --- (a) a Step 1 / Delay 1 transition in the front end's loop --------------

void TransitionCase(benchmark::State& state, TShowStyle style) {
  Stage s(style);
  std::vector<double> fps[2], cpu[2], x11[2], rects[2], area[2];
  int n = 0, round = 0;
  for (auto _ : state) {
    double took = 0;
    for (int k = 0; k < 2; ++k) {
      // Alternating which way goes first, so neither always follows the other.
      const int w = (k + round) % 2;
      s.ctl.Picture().SetBitmap(Picture(n++));
      s.presents = 0;
      s.rects = 0;
      s.area = 0;
      const double t0 = Wall(), c0 = ProcessCpu(), x0 = ServerCpu();
      s.ctl.Execute();
      while (s.ctl.Busy()) s.Turn(kWays[w].present);
      s.PresentPainted(kWays[w].present);
      const double wall = Wall() - t0, frames = s.presents;
      took += wall;
      fps[w].push_back(frames / wall);
      cpu[w].push_back(1e3 * (ProcessCpu() - c0) / frames);
      if (x0 >= 0) x11[w].push_back(1e3 * (ServerCpu() - x0) / frames);
      rects[w].push_back(static_cast<double>(s.rects) / frames);
      area[w].push_back(s.area / frames);
    }
    ++round;
    state.SetIterationTime(took);
  }
  for (int w = 0; w < 2; ++w) {
    const std::string name = kWays[w].name;
    state.counters["fps_" + name] = Median(fps[w]);
    state.counters["fps_min_" + name] = *std::min_element(fps[w].begin(), fps[w].end());
    state.counters["fps_max_" + name] = *std::max_element(fps[w].begin(), fps[w].end());
    state.counters["cpu_ms_" + name] = Median(cpu[w]);
    if (!x11[w].empty()) state.counters["x11_ms_" + name] = Median(x11[w]);
  }
  state.counters["rects_per_frame"] = Median(rects[1]);
  state.counters["screens_per_frame"] = Median(area[1]);
  state.counters["frames"] = s.presents;
}

// --- (b) processor time per frame against the compositor alone --------------

void FrameCpuCase(benchmark::State& state, TShowStyle style) {
  Stage s(style);
  s.ctl.SetManual(true);
  double shown[2] = {0, 0}, composed[2] = {0, 0}, wall[2] = {0, 0}, server[2] = {0, 0};
  int frames[2] = {0, 0}, n = 0, round = 0;
  for (auto _ : state) {
    double took = 0;
    for (int k = 0; k < 2; ++k) {
      const int w = (k + round) % 2;
      const double x0 = ServerCpu();  // the server works only on the shown frames
      s.ctl.Picture().SetBitmap(Picture(n++));
      s.ctl.Execute();  // held at 0
      s.PresentPainted(kWays[w].present);
      // The control's own pictures, read only while it is held, composed
      // onto a screen of the bench's.
      const Bitmap& oldPicture = s.ctl.OldBitmap()->Pixels();
      const Bitmap& newPicture = s.ctl.NewBitmap()->Pixels();
      Bitmap screen = oldPicture;
      for (int p = 1; p <= 99; ++p) {
        const uint8_t progress = static_cast<uint8_t>(p);
        const double c0 = ProcessCpu();
        (void)ComposeFrame({oldPicture, newPicture, screen, progress, 1, style}, {});
        benchmark::ClobberMemory();
        const double c1 = ProcessCpu(), t1 = Wall();
        s.ctl.SetProgress(progress);
        s.PresentPainted(kWays[w].present);
        const double c2 = ProcessCpu(), t2 = Wall();
        composed[w] += c1 - c0;
        shown[w] += c2 - c1;
        wall[w] += t2 - t1;
        took += t2 - t1;
        ++frames[w];
      }
      s.ctl.Stop();
      if (x0 >= 0) server[w] += ServerCpu() - x0;
    }
    ++round;
    state.SetIterationTime(took);
  }
  for (int w = 0; w < 2; ++w) {
    const std::string name = kWays[w].name;
    state.counters["x_compose_" + name] = shown[w] / composed[w];
    state.counters["wall_ms_" + name] = 1e3 * wall[w] / frames[w];
    if (std::getenv("ORBEL_XVFB_PID"))
      state.counters["x11_ms_" + name] = 1e3 * server[w] / frames[w];
  }
  state.counters["compose_ms"] = 1e3 * (composed[0] + composed[1]) / (frames[0] + frames[1]);
  state.counters["screens_per_frame"] = s.area / s.presents;
}

// --- one whole-screen frame --------------------------------------------------

void FullFrameCase(benchmark::State& state) {
  const Bitmap& frame = Picture(0);
  const std::vector<Rect> all{frame.Bounds()};
  SDL_Window* window = SDL_GetWindowFromID(g_screen->WindowId());
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target) {
    state.SkipWithError("no window surface");
    return;
  }
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(frame.Data()), frame.Width(), frame.Height(), 24,
      static_cast<int>(frame.Stride()), SDL_PIXELFORMAT_BGR24);
  std::vector<double> copySdl, copyWidened, present[2], update, updatePixel;
  int n = 0;
  for (auto _ : state) {
    const double c0 = ThreadCpu();
    SDL_Rect r{0, 0, frame.Width(), frame.Height()}, d = r;
    SDL_BlitSurface(source, &r, target, &d);
    const double c1 = ThreadCpu();
    (void)CopyToSurface(frame, all, *target);
    const double c2 = ThreadCpu();
    copySdl.push_back(c1 - c0);
    copyWidened.push_back(c2 - c1);
    const double u0 = Wall();
    SDL_UpdateWindowSurface(window);
    const double u1 = Wall();
    const SDL_Rect pixel{7, 7, 1, 1};
    SDL_UpdateWindowSurfaceRects(window, &pixel, 1);
    update.push_back(u1 - u0);
    updatePixel.push_back(Wall() - u1);
    for (int k = 0; k < 2; ++k) {
      const int w = (k + n) % 2;
      const double t0 = Wall();
      kWays[w].present(Picture(n), all);
      present[w].push_back(Wall() - t0);
    }
    ++n;
    state.SetIterationTime(c2 - c0);
  }
  SDL_FreeSurface(source);
  state.counters["copy_ms_sdl_blit"] = 1e3 * Median(copySdl);
  state.counters["copy_ms_widened"] = 1e3 * Median(copyWidened);
  state.counters["x_copy"] = Median(copyWidened) / Median(copySdl);
  state.counters["update_ms"] = 1e3 * Median(update);
  state.counters["update_1px_ms"] = 1e3 * Median(updatePixel);
  for (int w = 0; w < 2; ++w)
    state.counters[std::string("present_ms_") + kWays[w].name] = 1e3 * Median(present[w]);
  state.counters["window_format_xrgb"] = target->format->format == SDL_PIXELFORMAT_RGB888;
}

// --- the whole control repainted, against one blit --------------------------

// The shown picture repainted over the whole window as the front end
// does it (the control paints into the window's surface, the painted
// rectangles are shown), against one plain blit of the same frame: the
// widened copy of the whole area into the surface and its update. Wall
// time each, alternating; x_blit is the repaint's over the blit's,
// x_blit_cpu the same in this thread's processor time.
void PresentAloneCase(benchmark::State& state) {
  Stage stage(0, g_screen->Target());
  const Bitmap& frame = Picture(0);
  const std::vector<Rect> all{frame.Bounds()};
  std::vector<double> blit, repaint, blitCpu, repaintCpu;
  for (auto _ : state) {
    const double t0 = Wall(), c0 = ThreadCpu();
    PresentByScreen(frame, all);
    const double t1 = Wall(), c1 = ThreadCpu();
    stage.ctl.Invalidate();
    stage.client.Update();
    g_screen->Show(stage.client.PaintedRects);
    stage.client.PaintedRects.clear();
    const double t2 = Wall(), c2 = ThreadCpu();
    blit.push_back(t1 - t0);
    repaint.push_back(t2 - t1);
    blitCpu.push_back(c1 - c0);
    repaintCpu.push_back(c2 - c1);
    state.SetIterationTime(t2 - t1);
  }
  state.counters["blit_ms"] = 1e3 * Median(blit);
  state.counters["repaint_ms"] = 1e3 * Median(repaint);
  state.counters["x_blit"] = Median(repaint) / Median(blit);
  state.counters["x_blit_cpu"] = Median(repaintCpu) / Median(blitCpu);
}

// --- many rectangles in one update, or their bounding box -------------------

// The style whose frame at 50 hands the window the most rectangles.
TShowStyle MostPiecesStyle(size_t& most) {
  const Bitmap& a = Picture(0);
  const Bitmap& b = Picture(1);
  Bitmap screen(a.Width(), a.Height());
  TShowStyle best = 1;
  most = 0;
  for (int style = 1; style <= 127; ++style) {
    size_t count = 0;
    FrameEvents events;
    events.InvalidatePictureRect = [&count](const Rect&) { ++count; };
    (void)ComposeFrame({a, b, screen, 50, 1, static_cast<TShowStyle>(style)}, events);
    if (count > most) {
      most = count;
      best = static_cast<TShowStyle>(style);
    }
  }
  return best;
}

void UpdateRectsCase(benchmark::State& state) {
  size_t most = 0;
  const TShowStyle style = MostPiecesStyle(most);
  Stage s(style);
  s.ctl.SetManual(true);
  s.ctl.Picture().SetBitmap(Picture(0));
  s.ctl.Execute();
  s.ctl.SetProgress(49);
  s.PresentPainted(PresentByScreen);
  s.ctl.SetProgress(50);
  s.client.Update();
  std::vector<SDL_Rect> rects;
  SDL_Rect box{};
  int64_t area = 0;
  for (const Rect& r : s.client.PaintedRects) {
    rects.push_back({r.Left, r.Top, r.Width(), r.Height()});
    SDL_UnionRect(&box, &rects.back(), &box);
    area += int64_t{r.Width()} * r.Height();
  }
  s.PresentPainted(PresentByScreen);
  s.ctl.Stop();
  if (rects.empty()) {
    state.SkipWithError("the frame repainted nothing");
    return;
  }
  SDL_Window* window = SDL_GetWindowFromID(g_screen->WindowId());
  std::vector<double> each, one;
  int n = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const bool asTheyAre = (k + n) % 2 != 0;
      const double t0 = Wall();
      if (asTheyAre)
        SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
      else
        SDL_UpdateWindowSurfaceRects(window, &box, 1);
      (asTheyAre ? each : one).push_back(Wall() - t0);
    }
    ++n;
    state.SetIterationTime(each.back() + one.back());
  }
  state.counters["style"] = style;
  state.counters["rects"] = static_cast<double>(rects.size());
  state.counters["area_of_box"] =
      static_cast<double>(area) / (static_cast<double>(box.w) * static_cast<double>(box.h));
  state.counters["each_ms"] = 1e3 * Median(each);
  state.counters["box_ms"] = 1e3 * Median(one);
  state.counters["x_box"] = Median(one) / Median(each);
}

void Register() {
  // 1: a wipe (a narrow strip changes); 58: a region style; 118: the
  // cross-fade (every pixel changes).
  const TShowStyle styles[] = {1, 58, 118};
  benchmark::RegisterBenchmark("FullFrame", FullFrameCase)
      ->Iterations(30)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PresentAlone", PresentAloneCase)
      ->Iterations(30)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("UpdateRects", UpdateRectsCase)
      ->Iterations(30)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  for (const TShowStyle style : styles)
    benchmark::RegisterBenchmark(("FrameCpu/style:" + std::to_string(style)).c_str(), FrameCpuCase,
                                 style)
        ->Iterations(4)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  for (const TShowStyle style : styles)
    benchmark::RegisterBenchmark(("Transition/style:" + std::to_string(style)).c_str(),
                                 TransitionCase, style)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  using namespace orbel;
  Application().SetPump(&g_pump);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_present_bench: no display: %s\n", SDL_GetError());
    return 1;
  }
  Result<std::unique_ptr<TSdlScreen>> screen = TSdlScreen::Open(TFrontPlace::kFullScreen, 0);
  if (!screen) {
    std::fprintf(stderr, "sdl_present_bench: %s\n", screen.Message().c_str());
    SDL_Quit();
    return 1;
  }
  g_screen = screen->get();
  // Let the window manager (if any) and the server settle the window's size.
  for (int i = 0; i < 20; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_Delay(10);
  }
  g_size = g_screen->ClientSize();
  SDL_Window* window = SDL_GetWindowFromID(g_screen->WindowId());
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  // SDL keeps its texture framebuffer's state under this name (SDL_video.c).
  const bool texture = SDL_GetWindowData(window, "_SDL_WindowTextureData") != nullptr;
  std::printf("window %dx%d, driver %s, window surface %s through %s\n", g_size.Width,
              g_size.Height, SDL_GetCurrentVideoDriver(),
              surface ? SDL_GetPixelFormatName(surface->format->format) : "(none)",
              texture ? "SDL's texture framebuffer (2D renderer)" : "the system's framebuffer");
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  screen->reset();
  SDL_Quit();
  return 0;
}
