// The main window of each mode and the message loop that runs until it
// closes.
#include <windows.h>

#include "app/saver_main.h"
#include "app/win32/saver_forms.h"

namespace orbel {

void RunSaverMainForm(TSaverMode mode) {
  switch (mode) {
    case TSaverMode::smFullScreen: RunFullscreenForm(); break;
    case TSaverMode::smPreview: RunPreviewForm(Startup.ParentWindow); break;
    // FIXME: the settings dialog is not built yet; until it is, settings
    // mode ends once the settings are loaded (the loop returns at once with
    // no main form, as it does for change-password mode without an owner
    // window).
    case TSaverMode::smSettings:
    case TSaverMode::smChangePassword: break;
  }
}

}  // namespace orbel
