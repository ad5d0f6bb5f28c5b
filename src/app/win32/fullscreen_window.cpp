// The full-screen saver window on Windows: a borderless top-most popup,
// black, captioned "Screen Show", maximised on the primary monitor and
// owned by the hidden application window (so it has no task-bar button).
// Its handlers are TFullscreenForm's; this file only feeds them the
// window's life cycle and the thread's messages.
#include <windows.h>

#include "app/win32/form_window_adapter.h"
#include "app/win32/saver_forms.h"
#include "platform/win32/application_window.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/saver_system.h"
#include "saver/fullscreen_form.h"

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

}  // namespace

void RunFullscreenForm() {
  platform::TFormWindow window({.Caption = kCaption,
                                .Bounds = kDesignBounds,
                                .Style = WS_POPUP,
                                .ExStyle = WS_EX_TOPMOST,
                                .Parent = platform::ApplicationWindow(),
                                .Color = kBlack});
  if (!window.Alive()) return;
  TWin32SaverFormWindow host(window);
  // Destroyed before the window: the runner's control lives on it.
  TFullscreenForm form(host, platform::Win32SaverSystem());
  window.OnClose = [&form] { form.FormClose(); };
  window.OnDestroy = [] { PostQuitMessage(0); };
  window.OnMessage = [](UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    // A request sent to the window rather than posted to the queue is
    // swallowed here. The system's close command (Alt+F4) is swallowed too:
    // the saver ends only the way its settings allow, after the password.
    if (IsScreenSaveCommand(msg, wp)) return 0;
    if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_CLOSE) return 0;
    return std::nullopt;
  };
  platform::SetMessageFilter(
      [&form](const MSG& m) { return form.ApplicationEvents1Message(ToSaverInput(m)); });

  ShowMaximized(window.Handle());
  SetForegroundWindow(window.Handle());
  SetFocus(window.Handle());
  form.FormShow();
  platform::RunMessageLoop();
  platform::SetMessageFilter(nullptr);
}

}  // namespace orbel
