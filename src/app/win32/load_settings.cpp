#include "app/saver_main.h"

namespace orbel {

void LoadSaverSettings(const std::string& exe_path) {
  // FIXME: wired to the settings store's LoadSettings once it lands.
  (void)exe_path;
}

}  // namespace orbel
