// Starts a program and tells how long it takes until the middle of the X
// display's screen is no longer black: the time from a saver's start to its
// first picture on the screen (bench/first_picture.sh runs it).
//
//   first_picture_probe TIMEOUT_MS PROGRAM [ARGS...]
//
// Prints the milliseconds, or "timeout"; the program is ended (SIGTERM) and
// awaited either way. The pixel is read every half millisecond.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: first_picture_probe TIMEOUT_MS PROGRAM [ARGS...]\n");
    return 2;
  }
  const long timeoutMs = std::strtol(argv[1], nullptr, 10);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "first_picture_probe: no display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  const int cx = DisplayWidth(display, DefaultScreen(display)) / 2;
  const int cy = DisplayHeight(display, DefaultScreen(display)) / 2;
  const auto lit = [&] {
    XImage* image = XGetImage(display, root, cx, cy, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return (pixel & 0xFFFFFF) != 0;
  };
  if (lit()) {
    std::fprintf(stderr, "first_picture_probe: the screen is not black to begin with\n");
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  if (child < 0) return 1;
  const auto deadline = start + std::chrono::milliseconds(timeoutMs);
  bool shown = false;
  while (!(shown = lit()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  const auto took = std::chrono::steady_clock::now() - start;
  if (shown)
    std::printf("%.1f\n", std::chrono::duration<double, std::milli>(took).count());
  else
    std::printf("timeout\n");
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  XCloseDisplay(display);
  return shown ? 0 : 1;
}
