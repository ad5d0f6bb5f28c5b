// imagesaver-settings: the settings dialog of a saver folder on Linux.
//
//   imagesaver-settings [--saver PATH]
//
// --saver names the saver as imagesaver takes it: its NAME.002, the
// NAME.scr beside it or its folder. Without it the saver is the one ".002"
// file of the current folder, else the one saver folder of the saver home
// ($XDG_DATA_HOME/imagesaver), as imagesaver finds it. --help and
// --version answer on stdout without a display.
// The process loads that saver's settings, shows the dialog, and ends when
// the window closes (OK has written the file by then, Cancel nothing).
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/gtk/config_dialog.h"
#include "app/program_info.h"
#include "app/saver_home.h"
#include "dialog/config_form.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "platform/shell_names.h"
#include "settings/settings_store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    "usage: imagesaver-settings [--saver PATH]\n"
    "\n"
    "The settings dialog of a saver: what its show does, how it ends, its pictures.\n"
    "OK writes the settings file; Cancel leaves it as it was.\n"
    "\n"
    "  --saver PATH   the saver: its settings file NAME.002, the NAME.scr beside it,\n"
    "                 or its folder (holding one .002 file)\n"
    "  --help         this text\n"
    "  --version      the program's version\n"
    "\n"
    "Without --saver: the one *.002 of the current folder, else the one saver\n"
    "installed in $XDG_DATA_HOME/imagesaver (~/.local/share/imagesaver).\n"
    "GTK's own options (--display and others) are taken too.\n"
    "Exit status: 0 closed, 1 no display, 2 a command line or saver it cannot use.\n";

// The saver named with --saver, else the one of the current folder or of
// the saver home, as imagesaver finds it.
orbel::Result<std::string> SaverArgument(const std::vector<std::string>& args) {
  std::optional<std::string> named;
  if (!args.empty()) {
    if (args.size() != 2 || args[0] != "--saver" || args[1].empty())
      return orbel::Error{"usage: imagesaver-settings [--saver PATH] (see --help)"};
    named = args[1];
  }
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  return orbel::LocateSaver(
      named, ec ? std::string(".") : here.string(),
      orbel::DefaultSaverHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before GTK opens a display: they need none.
  switch (orbel::InfoRequest(std::vector<std::string>(argv + 1, argv + argc))) {
    case orbel::TInfoRequest::kHelp: std::fputs(kUsage, stdout); return 0;
    case orbel::TInfoRequest::kVersion:
      std::fputs(orbel::VersionLine("imagesaver-settings").c_str(), stdout);
      return 0;
    case orbel::TInfoRequest::kNone: break;
  }
  // GTK takes its own options (--display and the like) first.
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "imagesaver-settings: cannot open the display\n");
    return 1;
  }
  const orbel::Result<std::string> saver =
      SaverArgument(std::vector<std::string>(argv + 1, argv + argc));
  if (!saver) {
    std::fprintf(stderr, "imagesaver-settings: %s\n", saver.Message().c_str());
    return kExitUsage;
  }
  orbel::TSaverSetting setting;
  orbel::TSettingsStore store(orbel::platform::SystemFileSystem(),
                              orbel::platform::SystemRegistry(),
                              orbel::platform::SystemShellNames(), setting);
  store.LoadSettings(*saver);
  orbel::TDistributeConfigModel model(setting, store);
  orbel::gtkview::TConfigDialog dialog(model);
  dialog.Show();
  gtk_main();
  return 0;
}
