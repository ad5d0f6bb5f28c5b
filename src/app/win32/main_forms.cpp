// The main window of each mode and the message loop that runs until it
// closes.
#include <windows.h>

#include "app/saver_main.h"
#include "app/win32/dialog/config_form_window.h"

namespace orbel {

void RunSaverMainForm(TSaverMode mode) {
  switch (mode) {
    case TSaverMode::smSettings: view::RunConfigForm(); break;
    default:
      // FIXME: the full-screen show and the preview window are not built
      // yet; until they are, those modes end once the settings are loaded
      // (the loop returns at once with no main form, as it does for
      // change-password mode without an owner window).
      break;
  }
}

}  // namespace orbel
