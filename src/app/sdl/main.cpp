// imagesaver: a saver folder's slide show on Linux, full screen, in a
// window of its own, or inside a window XScreenSaver gives it.
#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/folder_show.h"
#include "app/program_info.h"
#include "app/saver_home.h"
#include "app/sdl/front_options.h"
#include "app/sdl/host_message.h"
#include "app/sdl/sdl_show.h"
#include "app/sdl/x_window.h"
#include "app/sdl/xscreensaver_prefs.h"
#include "settings/settings_store.h"

namespace {

bool Set(const char* variable) { return variable && *variable; }

// The picture folder of XScreenSaver's settings (~/.xscreensaver), read
// only when XScreenSaver started the program.
std::optional<std::string> HostImageFolder(const char* xscreensaverWindow) {
  const char* home = std::getenv("HOME");
  if (!Set(xscreensaverWindow) || !Set(home)) return std::nullopt;
  std::ifstream prefs(std::filesystem::path(home) / ".xscreensaver", std::ios::binary);
  if (!prefs) return std::nullopt;
  std::ostringstream text;
  text << prefs.rdbuf();
  return orbel::XScreenSaverImageFolder(text.str(), home);
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pictures and frames are blocks of megabytes, a few made and dropped with
  // every picture. After the first such block is freed glibc raises its
  // threshold for mapping blocks on their own and serves the next ones from
  // its heaps, which keep the freed pages: at 4K the show's resident set
  // stayed 20-60 MB above what it used. A fixed threshold maps each large
  // block by itself and hands it back when it is freed.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  const std::vector<std::string> args(argv + 1, argv + argc);
  switch (orbel::InfoRequest(args)) {
    case orbel::TInfoRequest::kHelp: std::fputs(orbel::FrontUsage(), stdout); return 0;
    case orbel::TInfoRequest::kVersion:
      std::fputs(orbel::VersionLine("imagesaver").c_str(), stdout);
      return 0;
    case orbel::TInfoRequest::kNone: break;
  }
  const char* xscreensaverWindow = std::getenv("XSCREENSAVER_WINDOW");
  std::error_code ec;
  const std::string here = std::filesystem::current_path(ec).string();
  orbel::Result<orbel::TFrontOptions> options = orbel::ParseFrontOptions(
      args, xscreensaverWindow, here,
      orbel::DefaultSaverHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
      HostImageFolder(xscreensaverWindow));
  if (!options) {
    const std::string line = "imagesaver: " + options.Message();
    std::fprintf(stderr, "%s\n", line.c_str());
    // Inside XScreenSaver's window the reason is shown there, and the
    // program stays as a show would: an exit now reads as a crash.
    const std::optional<uint64_t> host = Set(xscreensaverWindow) && Set(std::getenv("DISPLAY"))
                                             ? orbel::ParseWindowId(xscreensaverWindow)
                                             : std::nullopt;
    if (host && orbel::ShowMessageInWindow(*host, line)) return 0;
    return 2;
  }
  // Relative items of the saver's lists name files in its folder.
  const bool folderShow = !options->PictureFolder.empty();
  std::filesystem::current_path(folderShow
                                    ? std::filesystem::path(options->PictureFolder)
                                    : std::filesystem::path(options->SettingsFile).parent_path(),
                                ec);

  // Under a host the system's blanking is the host's business: SDL must
  // not switch it off as it does for a program of its own.
  if (options->Place == orbel::TFrontPlace::kForeign)
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Only the window systems count: without them SDL would fall back to
  // drivers that show nothing, and the show would run unseen until killed.
  // A driver asked for by name (SDL_VIDEODRIVER) is used as it is.
  if (!std::getenv("SDL_VIDEODRIVER")) {
    const bool x11 = Set(std::getenv("DISPLAY"));
    const bool wayland = Set(std::getenv("WAYLAND_DISPLAY"));
    if (!x11 && !wayland) {
      std::fprintf(stderr, "imagesaver: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
      return 1;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
  }
  // A window named by id is an X window (XScreenSaver's, or one xwininfo
  // showed): one that is not there is told in a line of ours. One inside
  // another window is a preview pane (XScreenSaver's settings show the
  // chosen hack in one): there the show runs as the preview does, without
  // captions, background picture or music.
  orbel::TShowWindow show = orbel::TShowWindow::kFullScreen;
  if (options->Place == orbel::TFrontPlace::kForeign && Set(std::getenv("DISPLAY"))) {
    const orbel::TXWindowCheck check = orbel::CheckXWindow(options->WindowId);
    if (check == orbel::TXWindowCheck::kMissing) {
      std::fprintf(stderr, "imagesaver: no window 0x%" PRIx64 " on the display %s\n",
                   options->WindowId, std::getenv("DISPLAY"));
      return 1;
    }
    if (check == orbel::TXWindowCheck::kInPane) show = orbel::TShowWindow::kPreview;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "imagesaver: no display: %s\n", SDL_GetError());
    return 1;
  }
  // Over SDL's handler, which it installs as it opens the display.
  if (options->Place == orbel::TFrontPlace::kForeign && Set(std::getenv("DISPLAY")))
    orbel::EndShowOnXErrors();
  if (folderShow)
    orbel::LoadFolderShow(orbel::SettingsStore(), options->PictureFolder);
  else
    orbel::LoadSettings(options->SettingsFile);
  // No SDL_Quit: the window is gone and the system's blanking restored
  // when the show returns, and the process ends here. SDL_Quit would only
  // unload the libraries SDL opened, leaving the session bus's blocks (kept
  // by libdbus to the end) owned by code the leak checker can no longer
  // name or suppress.
  return orbel::RunSdlShow(*options, show);
}
