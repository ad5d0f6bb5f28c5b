// The main window of each mode and the message loop that runs until it
// closes.
#include <windows.h>

#include "app/saver_main.h"
#include "app/win32/dialog/config_form_window.h"
#include "app/win32/saver_forms.h"

namespace orbel {

void RunSaverMainForm(TSaverMode mode) {
  switch (mode) {
    case TSaverMode::smSettings: view::RunConfigForm(); break;
    case TSaverMode::smFullScreen: RunFullscreenForm(); break;
    case TSaverMode::smPreview: RunPreviewForm(Startup.ParentWindow); break;
    // Change-password mode reaches here only without an owner window: no
    // main form, so the loop returns at once.
    case TSaverMode::smChangePassword: break;
  }
}

}  // namespace orbel
