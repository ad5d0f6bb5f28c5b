// Holds a known number of objects, for checking what process_probe reads:
//   hold_objects CAPTION GDI HANDLES WINDOWS SECONDS
// opens a top-level window of CAPTION, then makes GDI GDI objects (bitmaps,
// regions, fonts, brushes and memory device contexts in turn), HANDLES
// kernel events and WINDOWS child windows, prints "held" and keeps them
// for SECONDS. Two copies with different counts differ by those counts.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

HGDIOBJ MakeGdiObject(int i) {
  switch (i % 5) {
    case 0: return CreateBitmap(4, 4, 1, 32, nullptr);
    case 1: return CreateRectRgn(0, 0, i, i);
    case 2: return CreateFontA(12 + i % 7, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                               0, "Tahoma");
    case 3: return CreateSolidBrush(RGB(i, 0, 0));
    default: return CreateCompatibleDC(nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) return 2;
  const int gdi = std::atoi(argv[2]), handles = std::atoi(argv[3]), windows = std::atoi(argv[4]);
  HWND top = CreateWindowExA(0, "STATIC", argv[1], WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                             nullptr, nullptr, nullptr);
  if (!top) return 1;
  for (int i = 0; i < gdi; ++i)
    if (!MakeGdiObject(i)) return 1;
  for (int i = 0; i < handles; ++i)
    if (!CreateEventA(nullptr, TRUE, FALSE, nullptr)) return 1;
  for (int i = 0; i < windows; ++i)
    if (!CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr))
      return 1;
  std::printf("held\n");
  std::fflush(stdout);
  const DWORD until = GetTickCount() + static_cast<DWORD>(std::atoi(argv[5])) * 1000;
  for (DWORD now = GetTickCount(); static_cast<LONG>(until - now) > 0; now = GetTickCount()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, until - now, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  return 0;
}
