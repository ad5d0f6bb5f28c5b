#include "app/sdl/sdl_show.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/sdl/saver_events.h"
#include "app/sdl/sdl_screen.h"
#include "app/sdl/x_window.h"
#include "components/application.h"
#include "components/timer.h"
#include "hosts/headless/headless_window.h"
#include "platform/headless/headless_pump.h"
#include "platform/sdl/saver_system.h"
#include "saver/fullscreen_form.h"
#include "saver/monitor_layout.h"
#include "saver/parent_watch.h"
#include "saver/preview_form.h"
#include "settings/settings_store.h"

namespace orbel {
namespace {

// How long the loop sleeps at most before it looks at SDL's input again.
constexpr uint32_t kInputPollMs = 10;
// How often a full-screen show asks for the monitor's resolution.
constexpr uint32_t kMonitorCheckMs = 1000;

// The form's window: the headless host as its client, closed once.
class TSdlFormWindow final : public TSaverFormWindow {
 public:
  explicit TSdlFormWindow(platform::HeadlessWindow& client) : client_(client) {}
  TWinControl& Client() override { return client_; }
  platform::NativeWindow Handle() const override { return 0; }
  bool Visible() const override { return !closed_; }
  void Close() override {
    if (closed_) return;
    if (OnClose) OnClose();
    closed_ = true;
  }
  bool Closed() const { return closed_; }
  std::function<void()> OnClose;

 private:
  platform::HeadlessWindow& client_;
  bool closed_ = false;
};

// The pump is the components' for as long as the show lives.
struct PumpInstallation {
  explicit PumpInstallation(platform::MessagePump& pump) { Application().SetPump(&pump); }
  ~PumpInstallation() { Application().SetPump(nullptr); }
};

void PresentPainted(TSdlScreen& screen, platform::HeadlessWindow& client) {
  client.Update();
  if (client.PaintedRects.empty()) return;
  screen.Present(client.Surface(), client.PaintedRects);
  client.PaintedRects.clear();
}

// One window of the show: the screen it is shown on and the host window in
// memory that the show draws into.
struct ShowScreen {
  std::unique_ptr<TSdlScreen> Screen;
  std::unique_ptr<platform::HeadlessWindow> Client;
  TWindowRole Role = TWindowRole::kShow;
  int32_t ShowOffset = 0;
  // The one window of the place, which follows its monitor's resolution;
  // the windows of a monitor plan (a span over all of them included) keep
  // the places they were given.
  bool Classic = false;
};

// The windows of the saver: with -root and [Extras] Monitors above 0 one
// per monitor plan entry (SDL's first display is the primary one), else
// the one window of the place.
Result<std::vector<ShowScreen>> OpenScreens(const TFrontOptions& options) {
  std::vector<TSaverWindowPlan> plan;
  const TMonitorMode mode = MonitorModeOf(SettingsStore().Setting().Monitors);
  if (options.Place == TFrontPlace::kFullScreen && mode != TMonitorMode::kPrimaryOnly) {
    std::vector<TMonitor> monitors;
    for (const Rect& r : TSdlScreen::DisplayBounds()) monitors.push_back({r, monitors.empty()});
    plan = PlanSaverWindows(mode, monitors);
  }
  std::vector<ShowScreen> screens;
  if (plan.empty()) {
    Result<std::unique_ptr<TSdlScreen>> opened = TSdlScreen::Open(options.Place, options.WindowId);
    if (!opened) return opened.Failure();
    screens.push_back({std::move(*opened), nullptr, TWindowRole::kShow, 0, true});
  }
  for (const TSaverWindowPlan& w : plan) {
    Result<std::unique_ptr<TSdlScreen>> opened =
        TSdlScreen::OpenOver(w.Bounds, mode == TMonitorMode::kSpan ? TSdlScreen::TCover::kSpan
                                                                   : TSdlScreen::TCover::kDisplay);
    if (!opened) return opened.Failure();
    screens.push_back({std::move(*opened), nullptr, w.Role, w.ShowOffset});
  }
  for (ShowScreen& s : screens) {
    const Size size = s.Screen->ClientSize();
    s.Client = std::make_unique<platform::HeadlessWindow>(size.Width, size.Height);
  }
  return screens;
}

ShowScreen* ScreenOf(std::vector<ShowScreen>& screens, uint32_t windowId) {
  for (ShowScreen& s : screens)
    if (s.Screen->WindowId() == windowId) return &s;
  return nullptr;
}

}  // namespace

int RunSdlShow(const TFrontOptions& options, TShowWindow show) {
  const bool foreign = options.Place == TFrontPlace::kForeign;
  Result<std::vector<ShowScreen>> opened = OpenScreens(options);
  if (!opened) {
    std::fprintf(stderr, "imagesaver: %s\n", opened.Message().c_str());
    return 1;
  }
  std::vector<ShowScreen>& screens = *opened;

  platform::HeadlessPump pump;
  PumpInstallation installation(pump);
  TSdlFormWindow window(*screens.front().Client);
  platform::SdlSaverSystem system(foreign ? platform::TWindowOwner::kHost
                                          : platform::TWindowOwner::kSaver);
  // One of the two forms; the preview has no close handler and watches no
  // input.
  std::optional<TFullscreenForm> fullscreen;
  std::optional<TPreviewForm> preview;
  if (show == TShowWindow::kPreview) {
    preview.emplace(window, system);
  } else {
    fullscreen.emplace(window, system);
    window.OnClose = [&fullscreen] { fullscreen->FormClose(); };
    for (size_t i = 1; i < screens.size(); ++i)
      fullscreen->AddMonitorWindow(*screens[i].Client, screens[i].Role, screens[i].ShowOffset);
  }
  // In another program's window: once a second, whether that window is
  // still there (see TXWindowProbe); once it is gone the show ends as on
  // SIGTERM.
  std::optional<TXWindowProbe> probe;
  std::optional<TParentWatch> watch;
  if (foreign && std::getenv("DISPLAY")) {
    probe.emplace(options.WindowId);
    watch.emplace([&probe] { return probe->Exists(); }, [&window] { window.Close(); });
  }

  // Full screen on the primary monitor alone: once a second, whether the
  // monitor has a new resolution. The window then covers it again; its size
  // change comes as an event, the control follows it and the next picture
  // is prepared for the new size. (With a window on every monitor, or one
  // over them all, the windows keep the places they were given.)
  std::optional<TXPrimaryMonitor> monitor;
  TTimer monitorCheck;
  monitorCheck.SetEnabled(false);
  if (options.Place == TFrontPlace::kFullScreen && screens.front().Classic &&
      std::getenv("DISPLAY")) {
    monitor.emplace();
    monitorCheck.SetInterval(kMonitorCheckMs);
    monitorCheck.SetOnTimer([&](TTimer*) {
      if (const std::optional<Rect> bounds = monitor->Bounds())
        screens.front().Screen->FollowMonitor(*bounds);
    });
    monitorCheck.SetEnabled(true);
  }

  // The black windows first, then the show.
  for (ShowScreen& s : screens) s.Screen->Present(s.Client->Surface(), {s.Client->ClientRect()});
  if (preview)
    preview->FormShow();
  else
    fullscreen->FormShow();
  while (!window.Closed()) {
    SDL_Event e;
    while (!window.Closed() && SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        // The window's close button, or SIGTERM/SIGINT (how XScreenSaver
        // ends its hacks): the show ends the way the form closes.
        window.Close();
      } else if (e.type == SDL_WINDOWEVENT) {
        ShowScreen* s = ScreenOf(screens, e.window.windowID);
        if (!s) continue;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          const Size now = s->Screen->ClientSize();
          s->Client->SetClientSize(now.Width, now.Height);
          s->Client->InvalidateRect(s->Client->ClientRect(), true);
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          s->Screen->Present(s->Client->Surface(), {s->Client->ClientRect()});
        }
      } else if (fullscreen && !foreign) {
        // Under a host the input is the host's: it ends the show. Input on
        // any of the saver's windows counts.
        fullscreen->ApplicationEvents1Message(ToSaverInput(e));
      }
    }
    if (window.Closed()) break;
    pump.ProcessMessages();
    for (ShowScreen& s : screens) PresentPainted(*s.Screen, *s.Client);
    pump.WaitForMessage(kInputPollMs);
  }
  return 0;
}

}  // namespace orbel
