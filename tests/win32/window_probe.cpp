// window_probe TITLE: finds the top-level window named TITLE and prints it
// and every window inside it, one line each:
//
//   class|text|left,top,width,height|visible|enabled|parent class|parent text|x,y
//
// The top-level window's rectangle is in screen coordinates, every other
// one relative to its parent's client area (the way a form places its
// controls); x,y is the window's top left corner on the screen, where a
// test clicks. Texts are UTF-8. Exit code 1 when no such window exists.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(static_cast<size_t>(n - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  return out;
}

std::string ClassOf(HWND h) {
  wchar_t name[256] = {};
  GetClassNameW(h, name, 256);
  return Utf8(name);
}

std::string TextOf(HWND h) {
  wchar_t text[512] = {};
  // WM_GETTEXT, not GetWindowText: the latter does not read another
  // process's controls.
  SendMessageTimeoutW(h, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                      nullptr);
  std::string s = Utf8(text);
  for (char& c : s) {
    if (c == '|' || c == '\r' || c == '\n') c = ' ';
  }
  return s;
}

void Print(HWND h, HWND parent) {
  RECT r;
  GetWindowRect(h, &r);
  const POINT screen{r.left, r.top};
  if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  std::printf("%s|%s|%ld,%ld,%ld,%ld|%d|%d|%s|%s|%ld,%ld\n", ClassOf(h).c_str(), TextOf(h).c_str(),
              r.left, r.top, r.right - r.left, r.bottom - r.top, IsWindowVisible(h) ? 1 : 0,
              IsWindowEnabled(h) ? 1 : 0, parent ? ClassOf(parent).c_str() : "",
              parent ? TextOf(parent).c_str() : "", screen.x, screen.y);
}

BOOL CALLBACK PrintChild(HWND h, LPARAM) {
  Print(h, GetAncestor(h, GA_PARENT));
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_probe TITLE\n");
    return 2;
  }
  HWND top = FindWindowW(nullptr, argv[1]);
  if (!top) return 1;
  Print(top, nullptr);
  EnumChildWindows(top, PrintChild, 0);
  return 0;
}
