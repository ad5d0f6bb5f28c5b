// What the start-up sequence runs once the mode is known: the settings load
// for the executable's path, and the main window of the mode with its
// message loop. Implemented per platform.
#pragma once

#include <string>

#include "app/saver_mode.h"

namespace orbel {

void LoadSaverSettings(const std::string& exe_path);
void RunSaverMainForm(TSaverMode mode);

}  // namespace orbel
