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
#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/win32/form_window_adapter.h"
#include "app/win32/monitors.h"
#include "app/win32/saver_forms.h"
#include "platform/win32/application_window.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/saver_system.h"
#include "saver/fullscreen_form.h"
#include "settings/settings_store.h"

namespace orbel {
namespace {

constexpr char kCaption[] = "Screen Show";
// Design place and client size; the window is maximised at once.
constexpr Rect kDesignBounds = Rect::FromXYWH(325, 136, 539, 317);
constexpr TColor kBlack = 0;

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
std::vector<TSaverWindowPlan> MonitorPlan() {
  const TMonitorMode mode = MonitorModeOf(SettingsStore().Setting().Monitors);
  if (mode == TMonitorMode::kPrimaryOnly) return {};
  DeclarePerMonitorDpiAwareness();
  return PlanSaverWindows(mode, SystemMonitors());
}

}  // namespace

void RunFullscreenForm() {
  const std::vector<TSaverWindowPlan> plan = MonitorPlan();
  platform::TFormWindow window(SaverWindowOptions(plan.empty() ? kDesignBounds : plan[0].Bounds));
  if (!window.Alive()) return;
  // The other monitors' windows; they outlive the form, whose runners'
  // controls live on them. A monitor whose window cannot be made is left
  // as it is.
  std::vector<std::pair<std::unique_ptr<platform::TFormWindow>, TSaverWindowPlan>> others;
  for (size_t i = 1; i < plan.size(); ++i) {
    auto other = std::make_unique<platform::TFormWindow>(SaverWindowOptions(plan[i].Bounds));
    if (!other->Alive()) continue;
    other->OnMessage = SwallowSystemCommands;
    others.emplace_back(std::move(other), plan[i]);
  }
  TWin32SaverFormWindow host(window);
  // Destroyed before the window: the runner's control lives on it.
  TFullscreenForm form(host, platform::Win32SaverSystem());
  window.OnClose = [&form] { form.FormClose(); };
  window.OnDestroy = [] { PostQuitMessage(0); };
  window.OnMessage = SwallowSystemCommands;
  platform::SetMessageFilter(
      [&form](const MSG& m) { return form.ApplicationEvents1Message(ToSaverInput(m)); });

  for (auto& [other, place] : others) {
    form.AddMonitorWindow(*other, place.Role, place.ShowOffset);
    ShowOver(other->Handle(), place.Bounds, SW_SHOWNA);
  }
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
