// The names a saver's installer writes on a Windows system, and how a text
// goes into the installer's script without changing what the script does.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace orbeltool {

// A file or saver name the installer may write: printable ASCII (the engine
// reads its names through the system's ANSI calls), none of the characters
// a Windows file name cannot hold, no leading or trailing blank, no trailing
// dot, not a device name (CON, NUL, COM1, ...), at most 100 characters.
// The failure says what is wrong with it.
orbel::Result<void> CheckWindowsName(std::string_view name);

// name with A to Z lower-cased: Windows names match without regard to case.
std::string FoldedName(std::string name);

// Text inside a double-quoted string of the installer script: "$" stands
// for itself, a quote is written as one, and line breaks and other control
// characters (which would end the line the string is on) become blanks.
std::string ScriptString(std::string_view text);

}  // namespace orbeltool
