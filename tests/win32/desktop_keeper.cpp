// Keeps the Wine desktop of a test's prefix up for the whole test, as a
// Windows desktop always is.
//
// Wine starts its desktop process (explorer.exe /desktop) with the first
// program that needs a window and ends it a moment after the last such
// program has gone, so without a keeper every saver a test starts also
// starts a desktop, and a program waits for that desktop (10 s, then on
// without it) before its first window: one more thing to be late on a
// loaded machine. This program asks for the desktop window (which starts
// the desktop), waits until the desktop's thread answers messages, prints
// "ready" and then sleeps until it is killed (wineserver -k at the test's
// end); it makes no window of its own, so nothing of it is on the display.
// Exit code 1 when the desktop did not answer within about 2 minutes.
#include <windows.h>

#include <cstdio>

int main() {
  const HWND desktop = GetDesktopWindow();
  if (!desktop) return 1;
  bool answered = false;
  for (int i = 0; i < 120 && !answered; ++i) {
    DWORD_PTR result = 0;
    answered = SendMessageTimeoutW(desktop, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result) != 0;
    if (!answered) Sleep(100);
  }
  if (!answered) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  Sleep(INFINITE);
  return 0;
}
