// The user's state folder on Linux, by the XDG base directory rules.
#include "platform/user_folders.h"

#include <cstdlib>

namespace orbel::platform {

std::optional<std::string> XdgStateFolder(const char* xdgStateHome, const char* home) {
  if (xdgStateHome && *xdgStateHome == '/') return std::string(xdgStateHome) + "/imagesaver/";
  if (home && *home == '/') return std::string(home) + "/.local/state/imagesaver/";
  return std::nullopt;
}

std::optional<std::string> UserStateFolder() {
  return XdgStateFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

}  // namespace orbel::platform
