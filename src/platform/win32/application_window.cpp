/*
 * Creates a hidden popup window on the first call, with a class using the default window
 * procedure, and returns that same handle on every later call.
 */
#include "platform/win32/application_window.h"

namespace orbel::platform {

HWND ApplicationWindow() {
  static const HWND window = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "OrbelApplication";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           wc.hInstance, nullptr);
  }();
  return window;
}

}  // namespace orbel::platform
