// Where the Linux programs (imagesaver and imagesaver-settings) find the
// saver they run when none is named: the one settings file (*.002) of the
// current folder, else the one saver installed in the saver home, which is
// where a start by XScreenSaver, in the user's home folder, finds it.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"

namespace orbel {

// Where savers are installed: $XDG_DATA_HOME/imagesaver, or
// ~/.local/share/imagesaver when the variable is unset, empty or not an
// absolute path (as the XDG base directory rules say). Each saver is a
// folder of its own there (imagesaver/Sunset/Sunset.002 with its
// pictures). None without either variable.
std::optional<std::string> DefaultSaverHome(const char* xdgDataHome, const char* home);

// The saver's settings file, absolute: `named` when given, else the
// current folder's one settings file, else the one saver folder of
// saverHome. A saver is named by its settings file (NAME.002), by the
// program file beside it (NAME.scr, as the Windows saver is installed: the
// settings file is NAME.002 in the same folder) or by its folder, which
// must hold exactly one settings file. Several in the current folder is an
// error rather than a reason to look further: the user plainly meant one
// of them. A failure carries one line for the user.
Result<std::string> LocateSaver(const std::optional<std::string>& named,
                                const std::string& currentFolder,
                                const std::optional<std::string>& saverHome);

// As LocateSaver, but with nothing named and no saver in the current
// folder nor in saverHome: no file (nullopt) rather than a failure.
Result<std::optional<std::string>> FindSaver(const std::optional<std::string>& named,
                                             const std::string& currentFolder,
                                             const std::optional<std::string>& saverHome);

}  // namespace orbel
