// The main window of each mode and the message loop that runs until it
// closes.
#include <windows.h>

#include "app/saver_main.h"

namespace orbel {

void RunSaverMainForm(TSaverMode mode) {
  // FIXME: the full-screen show, the preview window and the settings dialog
  // are not built yet; until they are, every mode ends once the settings are
  // loaded (the loop returns at once with no main form, as it does for
  // change-password mode without an owner window).
  (void)mode;
}

}  // namespace orbel
