// The preview window on Windows: a child of the window given on the
// command line, its frame and caption pushed outside that window and its
// client area stretched over it; or, without a parent, an ordinary window
// "PreviewForm" at its design place and size. Its handlers are
// TPreviewForm's.
//
// The process ends when the window is destroyed, which the system does when
// the host destroys the parent: otherwise the single-instance mutex would
// keep every later start out. A parent that vanishes without our window
// being told (possible across processes) is noticed once a second.
#include <windows.h>

#include <optional>

#include "app/win32/form_window_adapter.h"
#include "app/win32/saver_forms.h"
#include "platform/win32/application_window.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/saver_system.h"
#include "saver/parent_watch.h"
#include "saver/preview_form.h"

namespace orbel {
namespace {

constexpr TColor kBlack = 0;

Size SizeOf(const RECT& r) { return {r.right - r.left, r.bottom - r.top}; }

// FormCreate: the placement inside the parent.
void CoverParent(HWND form, HWND parent) {
  RECT outer, client, parentRect;
  if (!GetWindowRect(form, &outer) || !GetClientRect(form, &client) ||
      !GetWindowRect(parent, &parentRect))
    return;
  const Rect b = PreviewBoundsInParent(SizeOf(outer), SizeOf(client), SizeOf(parentRect));
  MoveWindow(form, b.Left, b.Top, b.Width(), b.Height(), TRUE);
}

}  // namespace

void RunPreviewForm(WindowHandle parent) {
  const HWND parentHwnd = reinterpret_cast<HWND>(static_cast<intptr_t>(parent));
  DWORD style = WS_OVERLAPPEDWINDOW;
  if (parent != 0) style |= WS_CHILD;
  platform::TFormWindow window({.Caption = kPreviewFormCaption,
                                .Bounds = kPreviewFormDesignBounds,
                                .Style = style,
                                .ExStyle = 0,
                                .Parent = parent != 0 ? parentHwnd : platform::ApplicationWindow(),
                                .Color = kBlack});
  // A handle that names no window: nothing to show in.
  if (!window.Alive()) return;
  if (parent != 0) CoverParent(window.Handle(), parentHwnd);
  TWin32SaverFormWindow host(window);
  TPreviewForm form(host, platform::Win32SaverSystem());
  window.OnDestroy = [] { PostQuitMessage(0); };

  std::optional<TParentWatch> parentWatch;
  if (parent != 0)
    parentWatch.emplace([parentHwnd] { return IsWindow(parentHwnd) != 0; },
                        [] { PostQuitMessage(0); });

  window.Show(SW_SHOW);
  form.FormShow();
  platform::RunMessageLoop();
}

}  // namespace orbel
