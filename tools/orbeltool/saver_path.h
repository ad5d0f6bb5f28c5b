// The saver executable a command names: made absolute (the store takes its
// folder as the saver's folder), with a folder that must exist.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace orbeltool {

// The absolute path of arg; a failure naming the problem when it does not
// name a file in an existing folder.
orbel::Result<std::string> SaverPath(const std::string& arg);

// The absolute path of the one argument; nullopt after printing a one-line
// message when the arguments do not name a saver in an existing folder.
std::optional<std::string> SaverPathArgument(const char* command,
                                             const std::vector<std::string>& args);

}  // namespace orbeltool
