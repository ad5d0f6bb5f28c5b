// Hosts a saver's preview the way the display settings do, and checks it:
//
//   preview_host SAVER.scr [WIDTHxHEIGHT]
//
// Creates a top-level window holding a preview area (a child window of the
// given client size, 152 x 112 by default, the size of the display
// settings' little monitor), starts "SAVER.scr /p <area>" and waits for the
// saver's window to appear in the area. It must be a visible child of the
// area, of the saver's process, captioned "PreviewForm", and its client
// area must cover the whole of the area's (so no caption or frame of it
// shows). After two seconds of show the program destroys the preview area,
// as the display settings do when another saver is chosen, and the saver's
// process must end within 2 seconds.
//
// Prints one line per check and "ok" at the end; exit code 0 when every
// check passed, 1 with "FAIL: ..." otherwise (the saver is then ended),
// 2 on bad arguments.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kAppearMs = 60000;  // Wine's first start in a prefix is slow
constexpr DWORD kShowMs = 2000;
constexpr DWORD kEndMs = 2000;

PROCESS_INFORMATION g_saver = {};

int Fail(const std::string& message) {
  std::printf("FAIL: %s\n", message.c_str());
  std::fflush(stdout);
  if (g_saver.hProcess) {
    TerminateProcess(g_saver.hProcess, 1);
    WaitForSingleObject(g_saver.hProcess, 5000);
  }
  return 1;
}

// Dispatches this thread's messages until the process ends or ms pass;
// true when it ended.
bool PumpUntilEnded(HANDLE process, DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= ms) return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    const DWORD r = MsgWaitForMultipleObjects(1, &process, FALSE, ms - elapsed, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) return true;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

// The first child of area that belongs to process pid, or null.
HWND SaverChild(HWND area, DWORD pid) {
  for (HWND w = GetWindow(area, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == pid) return w;
  }
  return nullptr;
}

RECT ClientOnScreen(HWND w) {
  RECT r;
  GetClientRect(w, &r);
  MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::string Describe(const RECT& r) {
  char text[96];
  std::snprintf(text, sizeof text, "(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: preview_host SAVER.scr [WIDTHxHEIGHT]\n");
    return 2;
  }
  int width = 152, height = 112;
  if (argc == 3 && (std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width < 1 ||
                    height < 1 || width > 4000 || height > 4000)) {
    std::fprintf(stderr, "preview_host: bad size '%s'\n", argv[2]);
    return 2;
  }

  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "OrbelPreviewHost";
  RegisterClassA(&wc);
  HWND top = CreateWindowA("OrbelPreviewHost", "Preview Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                           40, width + 120, height + 140, nullptr, nullptr, wc.hInstance, nullptr);
  HWND area = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 30, 30, width,
                            height, top, nullptr, wc.hInstance, nullptr);
  if (!top || !area) return Fail("could not create the host's windows");
  // The area must have exactly the client size asked for.
  RECT areaClient;
  GetClientRect(area, &areaClient);
  if (areaClient.right != width || areaClient.bottom != height)
    return Fail("preview area is " + Describe(areaClient));

  char handle[32];
  std::snprintf(handle, sizeof handle, "%lld",
                static_cast<long long>(reinterpret_cast<intptr_t>(area)));
  std::string command = std::string("\"") + argv[1] + "\" /p " + handle;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &g_saver))
    return Fail("could not start " + command);
  std::printf("started: %s\n", command.c_str());

  HWND child = nullptr;
  const DWORD start = GetTickCount();
  while (!(child = SaverChild(area, g_saver.dwProcessId))) {
    if (GetTickCount() - start > kAppearMs) return Fail("no window of the saver in the area");
    if (PumpUntilEnded(g_saver.hProcess, 100)) return Fail("the saver ended without a preview");
  }
  // Let the preview finish its set-up (sizing happens right after creation).
  PumpUntilEnded(g_saver.hProcess, 500);
  std::printf("child window appeared after %lu ms\n", GetTickCount() - start);

  const LONG style = GetWindowLongA(child, GWL_STYLE);
  if (!(style & WS_CHILD)) return Fail("the saver's window has no WS_CHILD style");
  if (GetAncestor(child, GA_PARENT) != area) return Fail("the saver's window is not the area's");
  if (!IsWindowVisible(child)) return Fail("the saver's window is not visible");
  char caption[64] = {};
  GetWindowTextA(child, caption, sizeof caption);
  if (std::strcmp(caption, "PreviewForm") != 0)
    return Fail(std::string("the saver's window is captioned '") + caption + "'");
  std::printf("child: WS_CHILD, parent is the area, visible, caption %s\n", caption);

  const RECT have = ClientOnScreen(child), want = ClientOnScreen(area);
  if (have.left > want.left || have.top > want.top || have.right < want.right ||
      have.bottom < want.bottom)
    return Fail("the saver's client area " + Describe(have) + " does not cover the area " +
                Describe(want));
  std::printf("child's client area %s covers the area %s\n", Describe(have).c_str(),
              Describe(want).c_str());

  if (PumpUntilEnded(g_saver.hProcess, kShowMs)) return Fail("the saver ended during its show");
  std::printf("show ran for %lu ms\n", kShowMs);

  // The preview area goes, as when the display settings show another
  // saver; the top-level window goes after the check (hiding a top-level
  // window on a display without a window manager makes Wine wait 2 seconds
  // for the window to be withdrawn, which would swamp the figure).
  const DWORD destroying = GetTickCount();
  DestroyWindow(area);
  const bool ended = PumpUntilEnded(g_saver.hProcess, 3 * kEndMs);
  const DWORD took = GetTickCount() - destroying;
  if (!ended || took > kEndMs)
    return Fail("the saver still ran " + std::to_string(took) + " ms after its parent went");
  DWORD code = 0;
  GetExitCodeProcess(g_saver.hProcess, &code);
  std::printf("saver ended %lu ms after its parent was destroyed, exit code %lu\n", took, code);
  DestroyWindow(top);
  std::printf("ok\n");
  return 0;
}
