// Posts the system's request to start a screen saver (WM_SYSCOMMAND with
// SC_SCREENSAVE) to the top-level window of the given caption, into its
// message queue, as the system does when the idle time runs out:
//
//   post_screensave CAPTION
//
// Prints "posted" and exits with 0; exit code 1 when no such window shows
// within 10 seconds, 2 on bad arguments.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: post_screensave CAPTION\n");
    return 2;
  }
  for (int i = 0; i < 100; ++i) {
    if (HWND w = FindWindowA(nullptr, argv[1])) {
      if (!PostMessageA(w, WM_SYSCOMMAND, SC_SCREENSAVE, 0)) break;
      std::printf("posted\n");
      return 0;
    }
    Sleep(100);
  }
  std::printf("no window '%s'\n", argv[1]);
  return 1;
}
