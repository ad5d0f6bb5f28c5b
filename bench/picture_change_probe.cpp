// Watches the middle of the X display's screen and prints when it changes:
// how a saver that runs as its own process (the Windows saver under Wine)
// is timed from outside, without a word from the saver itself
// (bench/interval_delay_wine.sh runs it).
//
//   picture_change_probe SECONDS
//
// Prints one line per change, "<milliseconds since the start> <rrggbb>",
// the first line for the colour at the start; ends after SECONDS. The pixel
// is read every half millisecond.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: picture_change_probe SECONDS\n");
    return 2;
  }
  const double seconds = std::strtod(argv[1], nullptr);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "picture_change_probe: no display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  const int cx = DisplayWidth(display, DefaultScreen(display)) / 2;
  const int cy = DisplayHeight(display, DefaultScreen(display)) / 2;
  const auto colour = [&]() -> long {
    XImage* image = XGetImage(display, root, cx, cy, 1, 1, AllPlanes, ZPixmap);
    if (!image) return -1;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return static_cast<long>(pixel & 0xFFFFFF);
  };
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  long last = -2;
  for (auto now = start; now < end; now = Clock::now()) {
    const long c = colour();
    if (c != last) {
      std::printf("%.1f %06lx\n", std::chrono::duration<double, std::milli>(now - start).count(),
                  c < 0 ? 0L : c);
      std::fflush(stdout);
      last = c;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  XCloseDisplay(display);
  return 0;
}
