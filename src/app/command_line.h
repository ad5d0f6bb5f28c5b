// Reading the screen-saver command line: /s (show), /c (configure),
// /p <hwnd> (preview inside a window), /a <hwnd> (change password).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/saver_mode.h"

namespace orbel {

// Sets SaverMode, ParentWindow and PreviousForegroundWindow of state from the
// arguments (program name excluded). Only the first two arguments are read.
// foreground is asked for the current foreground window in full-screen mode.
//
// The first argument's first character is dropped, whatever it is, and the
// next one decides. An argument with nothing after that first character
// ("", "/", "s") selects the settings dialog, as no argument does: a saver
// started oddly should not take over the screen.
void ParseCommandLine(const std::vector<std::string>& args, StartupState& state,
                      const std::function<WindowHandle()>& foreground);

// ParentWindow from the second argument; 0 when it is not a 32-bit integer.
void ReadWindowHandle(const std::string& text, StartupState& state);

}  // namespace orbel

namespace orbel {

// Splits a raw process command line into arguments the way the platform's
// parameter reader does: blanks and control characters separate arguments,
// double quotes group blanks into one argument and are themselves dropped.
// The first element is the program name.
std::vector<std::string> SplitCommandLine(const std::string& line);

}  // namespace orbel
