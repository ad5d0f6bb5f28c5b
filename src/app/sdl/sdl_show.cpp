#include "app/sdl/sdl_show.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

#include "app/sdl/saver_events.h"
#include "app/sdl/sdl_screen.h"
#include "app/sdl/x_window.h"
#include "components/application.h"
#include "components/timer.h"
#include "hosts/headless/headless_window.h"
#include "platform/headless/headless_pump.h"
#include "platform/sdl/saver_system.h"
#include "saver/fullscreen_form.h"
#include "saver/parent_watch.h"
#include "saver/preview_form.h"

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

}  // namespace

int RunSdlShow(const TFrontOptions& options, TShowWindow show) {
  const bool foreign = options.Place == TFrontPlace::kForeign;
  Result<std::unique_ptr<TSdlScreen>> opened = TSdlScreen::Open(options.Place, options.WindowId);
  if (!opened) {
    std::fprintf(stderr, "imagesaver: %s\n", opened.Message().c_str());
    return 1;
  }
  TSdlScreen& screen = **opened;
  const Size size = screen.ClientSize();

  platform::HeadlessPump pump;
  PumpInstallation installation(pump);
  platform::HeadlessWindow client(size.Width, size.Height);
  TSdlFormWindow window(client);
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

  // Full screen: once a second, whether the monitor has a new resolution.
  // The window then covers it again; its size change comes as an event,
  // the control follows it and the next picture is prepared for the new
  // size.
  std::optional<TXPrimaryMonitor> monitor;
  TTimer monitorCheck;
  monitorCheck.SetEnabled(false);
  if (options.Place == TFrontPlace::kFullScreen && std::getenv("DISPLAY")) {
    monitor.emplace();
    monitorCheck.SetInterval(kMonitorCheckMs);
    monitorCheck.SetOnTimer([&](TTimer*) {
      if (const std::optional<Rect> bounds = monitor->Bounds()) screen.FollowMonitor(*bounds);
    });
    monitorCheck.SetEnabled(true);
  }

  // The black window first, then the show.
  screen.Present(client.Surface(), {client.ClientRect()});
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
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          const Size now = screen.ClientSize();
          client.SetClientSize(now.Width, now.Height);
          client.InvalidateRect(client.ClientRect(), true);
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          screen.Present(client.Surface(), {client.ClientRect()});
        }
      } else if (fullscreen && !foreign) {
        // Under a host the input is the host's: it ends the show.
        fullscreen->ApplicationEvents1Message(ToSaverInput(e));
      }
    }
    if (window.Closed()) break;
    pump.ProcessMessages();
    PresentPainted(screen, client);
    pump.WaitForMessage(kInputPollMs);
  }
  return 0;
}

}  // namespace orbel
