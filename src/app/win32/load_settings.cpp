// The settings load of the start-up sequence: the process's settings store
// over the real file system, registry and shell.
#include "app/saver_main.h"
#include "settings/settings_store.h"

namespace orbel {

void LoadSaverSettings(const std::string& exe_path) { LoadSettings(exe_path); }

}  // namespace orbel
