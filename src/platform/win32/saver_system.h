// The saver-system seam on Windows: SystemParametersInfoA with
// SPI_SETSCREENSAVERRUNNING, ShowCursor, the application window, the
// registry value "ScreenSaveUsePassword" under HKEY_LOCAL_MACHINE
// "Control Panel\desktop" (read only), and "VerifyScreenSavePwd" of the
// system folder's "PASSWORD.CPL", loaded for the one call.
#pragma once

#include "platform/saver_system.h"

namespace orbel::platform {

SaverSystem& Win32SaverSystem();

}  // namespace orbel::platform
