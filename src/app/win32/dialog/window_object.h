// The dialog's own window classes route each window's messages to the C++
// object that created it: the object passed as CreateWindowEx's last
// argument is kept in the window's user data from WM_NCCREATE until
// WM_NCDESTROY. A class's window procedure is
//   return RouteToObject<T>(hwnd, msg, wp, lp);
// and T gives this function (as a friend) Attach(HWND), Detach() and
// Handle(msg, wp, lp).
#pragma once

#include <windows.h>

namespace orbel::view {

template <class T>
LRESULT RouteToObject(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* created = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    created->Attach(hwnd);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->Detach();
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  return self->Handle(msg, wp, lp);
}

}  // namespace orbel::view
