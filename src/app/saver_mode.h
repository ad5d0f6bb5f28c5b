// The three process-wide start-up values the windows read: the mode chosen
// by the command line, the window handle given with it, and the window that
// was in front when a full-screen run began. Written only during start-up.
#pragma once

#include <cstdint>

namespace orbel {

enum class TSaverMode : uint8_t { smSettings, smFullScreen, smPreview, smChangePassword };

// Window handles as the command line carries them: signed 32-bit values.
using WindowHandle = int32_t;

struct StartupState {
  TSaverMode SaverMode = TSaverMode::smSettings;
  WindowHandle ParentWindow = 0;
  WindowHandle PreviousForegroundWindow = 0;
};

// The process's start-up values.
extern StartupState Startup;

const char* SaverModeName(TSaverMode m);

}  // namespace orbel
