// The full-screen saver window on Windows: a borderless top-most popup,
// black, captioned "Screen Show", maximised on the primary monitor and
// owned by the hidden application window (so it has no task-bar button).
// Its handlers are TFullscreenForm's; this file only feeds them the
// window's life cycle and the thread's messages.
//
// With [Extras] Monitors above 0 the windows follow the monitor plan
// instead: the main window on the primary monitor (or across all of them),
// one more window like it on each other monitor. Every window is the
// thread's, so the one message filter sees input on any of them; only the
// main window's closing ends the loop, and the others go with this function.
//
// Whatever the mode, the windows follow the monitors while the show runs
// (TMonitorFollow): once a second and on WM_DISPLAYCHANGE the monitors are
// read anew. Wine tells a program nothing when X's monitors change under
// it (no WM_DISPLAYCHANGE) but its monitor list follows them, hence the
// timer.
#include <windows.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/win32/form_window_adapter.h"
#include "app/win32/monitors.h"
#include "app/win32/saver_forms.h"
#include "components/timer.h"
#include "platform/win32/application_window.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/saver_system.h"
#include "saver/fullscreen_form.h"
#include "saver/monitor_follow.h"
#include "settings/settings_store.h"

namespace orbel {
namespace {

constexpr char kCaption[] = "Screen Show";
// Design place and client size; the window is maximised at once.
constexpr Rect kDesignBounds = Rect::FromXYWH(325, 136, 539, 317);
constexpr TColor kBlack = 0;
// How often the show reads the monitors anew.
constexpr uint32_t kMonitorCheckMs = 1000;

// The system's request to start its screen saver.
bool IsScreenSaveCommand(UINT msg, WPARAM wp) {
  // The low four bits of a system command are the system's own.
  return msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_SCREENSAVE;
}

TSaverInput ToSaverInput(const MSG& m) {
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return {TSaverInputKind::kKeyDown, static_cast<uint32_t>(m.wParam)};
    case WM_MOUSEMOVE: return {TSaverInputKind::kMouseMove};
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: return {TSaverInputKind::kButtonDown};
    default:
      if (IsScreenSaveCommand(m.message, m.wParam)) return {TSaverInputKind::kScreenSaveCommand};
      return {TSaverInputKind::kOther};
  }
}

// Maximised on the monitor of its design place, the primary one. Its
// normal place is made that monitor too: a system that leaves the sizing of
// a maximised window to a window manager that is not there (Wine on a bare
// X display) still shows it over the whole monitor.
void ShowMaximized(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  const POINT design{kDesignBounds.Left, kDesignBounds.Top};
  if (GetMonitorInfoA(MonitorFromPoint(design, MONITOR_DEFAULTTOPRIMARY), &info)) {
    const RECT& m = info.rcMonitor;
    SetWindowPos(window, HWND_TOPMOST, m.left, m.top, m.right - m.left, m.bottom - m.top,
                 SWP_NOACTIVATE);
  }
  ShowWindow(window, SW_SHOWMAXIMIZED);
}

// A window of the plan: exactly over its rectangle, not maximised (a
// maximised window would shrink to one monitor).
void ShowOver(HWND window, const Rect& r, int how) {
  SetWindowPos(window, HWND_TOPMOST, r.Left, r.Top, r.Width(), r.Height(), SWP_NOACTIVATE);
  ShowWindow(window, how);
}

platform::TFormWindow::Options SaverWindowOptions(const Rect& bounds) {
  return {.Caption = kCaption,
          .Bounds = bounds,
          .Style = WS_POPUP,
          .ExStyle = WS_EX_TOPMOST,
          .Parent = platform::ApplicationWindow(),
          .Color = kBlack};
}

std::optional<LRESULT> SwallowSystemCommands(UINT msg, WPARAM wp, LPARAM) {
  // A request sent to the window rather than posted to the queue is
  // swallowed here. The system's close command (Alt+F4) is swallowed too:
  // the saver ends only the way its settings allow, after the password.
  if (IsScreenSaveCommand(msg, wp)) return 0;
  if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_CLOSE) return 0;
  return std::nullopt;
}

// The windows of the monitor mode; empty for the classic single window.
std::vector<TSaverWindowPlan> MonitorPlan(TMonitorMode mode) {
  if (mode == TMonitorMode::kPrimaryOnly) return {};
  DeclarePerMonitorDpiAwareness();
  return PlanSaverWindows(mode, SystemMonitors());
}

// The saver's windows as the monitor follow moves, opens and closes them:
// the main window, then the other monitors' windows in plan order. The
// others outlive the form, whose runners' controls live on them.
class TWin32SaverWindows final : public TSaverWindowSet {
 public:
  explicit TWin32SaverWindows(platform::TFormWindow& main) : main_(main) {}

  std::vector<TMonitor> Monitors() override { return SystemMonitors(); }
  Rect Bounds(size_t index) override {
    RECT r{};
    GetWindowRect(HandleOf(index), &r);
    return {r.left, r.top, r.right, r.bottom};
  }
  // SWP_FRAMECHANGED makes Wine put the window on X's screen anew also when
  // its coordinates stay the same (the desktop's origin moved under it).
  void Place(size_t index, const Rect& bounds) override {
    SetWindowPos(HandleOf(index), HWND_TOPMOST, bounds.Left, bounds.Top, bounds.Width(),
                 bounds.Height(), SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  bool Open(const Rect& bounds) override {
    auto other = std::make_unique<platform::TFormWindow>(SaverWindowOptions(bounds));
    if (!other->Alive()) return false;
    other->OnMessage = SwallowSystemCommands;
    ShowOver(other->Handle(), bounds, SW_SHOWNA);
    others_.push_back(std::move(other));
    return true;
  }
  TWinControl& Client(size_t index) override { return index == 0 ? main_ : *others_.at(index - 1); }
  void CloseLast() override { others_.pop_back(); }

 private:
  HWND HandleOf(size_t index) const {
    return index == 0 ? main_.Handle() : others_.at(index - 1)->Handle();
  }

  platform::TFormWindow& main_;
  std::vector<std::unique_ptr<platform::TFormWindow>> others_;
};

}  // namespace

void RunFullscreenForm() {
  const TMonitorMode mode = MonitorModeOf(SettingsStore().Setting().Monitors);
  std::vector<TSaverWindowPlan> plan = MonitorPlan(mode);
  platform::TFormWindow window(SaverWindowOptions(plan.empty() ? kDesignBounds : plan[0].Bounds));
  if (!window.Alive()) return;
  TWin32SaverWindows windows(window);
  // What the windows follow: the plan as far as its windows could be made
  // (a monitor whose window cannot be made is tried again at each check),
  // or the primary monitor the classic window is maximised on.
  std::vector<TSaverWindowPlan> placed;
  if (plan.empty()) {
    placed = PlanSaverWindows(mode, SystemMonitors());
  } else {
    placed.push_back(plan[0]);
    for (size_t i = 1; i < plan.size() && windows.Open(plan[i].Bounds); ++i)
      placed.push_back(plan[i]);
  }
  TWin32SaverFormWindow host(window);
  // Destroyed before the window: the runner's control lives on it.
  TFullscreenForm form(host, platform::Win32SaverSystem());
  TMonitorFollow follow(mode, placed, form, windows);
  // Destroyed first: no check after the form.
  TTimer monitorCheck;
  monitorCheck.SetInterval(kMonitorCheckMs);
  monitorCheck.SetOnTimer([&](TTimer*) {
    if (window.Visible()) follow.Check();
  });
  window.OnClose = [&form, &monitorCheck] {
    monitorCheck.SetEnabled(false);
    form.FormClose();
  };
  window.OnDestroy = [] { PostQuitMessage(0); };
  window.OnMessage = [&follow, &window](UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (msg == WM_DISPLAYCHANGE && window.Visible()) follow.Check();
    return SwallowSystemCommands(msg, wp, lp);
  };
  platform::SetMessageFilter(
      [&form](const MSG& m) { return form.ApplicationEvents1Message(ToSaverInput(m)); });

  for (size_t i = 1; i < placed.size(); ++i)
    form.AddMonitorWindow(windows.Client(i), placed[i].Role, placed[i].ShowOffset);
  if (plan.empty())
    ShowMaximized(window.Handle());
  else
    ShowOver(window.Handle(), plan[0].Bounds, SW_SHOW);
  SetForegroundWindow(window.Handle());
  SetFocus(window.Handle());
  form.FormShow();
  platform::RunMessageLoop();
  platform::SetMessageFilter(nullptr);
}

}  // namespace orbel
