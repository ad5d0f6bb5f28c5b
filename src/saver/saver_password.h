// The system's screen-saver password and "saver runs" flag, as the
// full-screen window uses them.
//
// A password is asked for only when the local machine's key
// "Control Panel\desktop" says so ("ScreenSaveUsePassword" not 0); the system's
// password module then asks the user. Every failure on the way (no key, no
// value, a value that is no number, no module, no check in it) lets the
// saver end: on systems where the log-on screen guards the session
// instead, none of these exist, and a saver that could not end would lock
// the user out.
#pragma once

#include "platform/saver_system.h"

namespace orbel {

enum class TChangeCursor : bool { kNo, kYes };

// Whether the registry value asks for a password: a number other than 0,
// or text that reads as such a number.
bool PasswordRequired(const platform::PasswordFlagValue& flag);

// True when the saver may end: no password is required, the check could
// not be made, or the module accepted (only the low byte of its result
// counts). With kYes the cursor is shown while the module asks.
bool VerifySaverPassword(platform::SaverSystem& system, platform::NativeWindow window,
                         TChangeCursor changeCursor);

// Tells the system whether a saver runs; with kYes the cursor is hidden
// while it runs and shown again afterwards.
void SetSaverRunning(platform::SaverSystem& system, bool running, TChangeCursor changeCursor);

}  // namespace orbel
