// Where the engine keeps what it remembers for the user between runs (a
// no-repeat deal): the user's own data folder, never the saver's folder,
// which may be read-only or the system folder.
//
//   Windows: %LOCALAPPDATA%\ImageSaver\ (the shell's local application data
//            folder when the variable is unset)
//   Linux:   $XDG_STATE_HOME/imagesaver/, ~/.local/state/imagesaver/ when
//            the variable is unset, empty or not an absolute path
//
// The folder may not exist yet; whoever writes there creates it.
#pragma once

#include <optional>
#include <string>

namespace orbel::platform {

// The folder with its trailing separator; none when the system gives no
// home for it.
std::optional<std::string> UserStateFolder();

#ifndef _WIN32
// The Linux rule above as a function of the two variables (null when
// unset), so it is tested without touching the environment.
std::optional<std::string> XdgStateFolder(const char* xdgStateHome, const char* home);
#endif

}  // namespace orbel::platform
