// imagesaver-settings: the settings dialog of a saver folder on Linux.
//
//   imagesaver-settings [--saver PATH/NAME.002]
//
// Without --saver the current folder must hold exactly one ".002" file.
// The process loads that saver's settings, shows the dialog, and ends when
// the window closes (OK has written the file by then, Cancel nothing).
#include <gtk/gtk.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/gtk/config_dialog.h"
#include "dialog/config_form.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "platform/shell_names.h"
#include "settings/settings_store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kExitUsage = 2;

// The one ".002" file of the current folder, or why there is none.
orbel::Result<std::string> SettingsFileHere() {
  std::error_code ec;
  std::vector<fs::path> found;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::current_path(ec), ec)) {
    if (e.path().extension() == ".002" && e.is_regular_file(ec)) found.push_back(e.path());
  }
  if (found.size() != 1)
    return orbel::Error{found.empty() ? "no .002 settings file in the current folder"
                                      : "more than one .002 settings file in the current folder"};
  return found[0].string();
}

// The store takes a saver's file and looks for NAME.002 beside it, so the
// settings file itself names the saver.
orbel::Result<std::string> SaverArgument(const std::vector<std::string>& args) {
  if (args.empty()) return SettingsFileHere();
  if (args.size() != 2 || args[0] != "--saver" || args[1].empty())
    return orbel::Error{"usage: imagesaver-settings [--saver PATH/NAME.002]"};
  std::error_code ec;
  const fs::path path = fs::absolute(args[1], ec);
  if (ec || !fs::is_regular_file(path, ec)) return orbel::Error{"no such file: " + args[1]};
  return path.string();
}

}  // namespace

int main(int argc, char** argv) {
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
