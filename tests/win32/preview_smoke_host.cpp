// preview_smoke_host: hosts a saver's preview the way the display settings
// do, for tests/wine/saver_windows_smoke_test.sh.
//
//   preview_smoke_host SAVER.scr
//
// Makes a window with a 200 x 150 client area, starts "SAVER.scr /p <hwnd>",
// waits for the saver's window to appear as its child, checks that the
// child belongs to the saver's process and that its client area covers the
// host's whole client area, then destroys its window and waits for the
// saver's process to end. Prints one line per step; exit code 0 when every
// check held, 1 otherwise, 2 on bad arguments.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kClientW = 200, kClientH = 150;

int Fail(const char* what) {
  std::printf("FAIL: %s\n", what);
  std::fflush(stdout);
  return 1;
}

// Handles this thread's messages for up to ms, or until done says so.
template <typename Done>
bool PumpUntil(DWORD ms, Done done) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("usage: preview_smoke_host SAVER.scr\n");
    return 2;
  }
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "PreviewSmokeHost";
  RegisterClassA(&wc);
  RECT r{0, 0, kClientW, kClientH};
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  HWND host =
      CreateWindowExA(0, wc.lpszClassName, "Preview smoke host", WS_OVERLAPPEDWINDOW, 40, 40,
                      r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
  if (!host) return Fail("no host window");
  ShowWindow(host, SW_SHOW);
  UpdateWindow(host);

  std::string line = std::string("\"") + argv[1] + "\" /p " +
                     std::to_string(static_cast<long long>(reinterpret_cast<intptr_t>(host)));
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return Fail("could not start the saver");
  CloseHandle(pi.hThread);

  HWND child = nullptr;
  if (!PumpUntil(90000, [&] { return (child = GetWindow(host, GW_CHILD)) != nullptr; }))
    return Fail("the saver made no child window within 90 s");
  DWORD pid = 0;
  GetWindowThreadProcessId(child, &pid);
  if (pid != pi.dwProcessId) return Fail("the child window is not the saver's");
  if (!(GetWindowLongA(child, GWL_STYLE) & WS_CHILD)) return Fail("the child has no child style");
  std::printf("child window of the saver: ok\n");

  // Let the preview place itself, then compare its client area with ours.
  PumpUntil(2000, [] { return false; });
  RECT client;
  GetClientRect(child, &client);
  MapWindowPoints(child, host, reinterpret_cast<POINT*>(&client), 2);
  std::printf("child client area in the host: %ld,%ld-%ld,%ld\n", client.left, client.top,
              client.right, client.bottom);
  if (client.left > 0 || client.top > 0 || client.right < kClientW || client.bottom < kClientH)
    return Fail("the child does not cover the host's client area");
  std::printf("covers the client area: ok\n");

  DestroyWindow(host);
  const DWORD start = GetTickCount();
  bool ended = false;
  PumpUntil(5000, [&] { return ended = WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; });
  if (!ended) {
    TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    return Fail("the saver still runs 5 s after its parent window went");
  }
  std::printf("saver ended %lu ms after its parent window went: ok\n", GetTickCount() - start);
  CloseHandle(pi.hProcess);
  std::fflush(stdout);
  return 0;
}
