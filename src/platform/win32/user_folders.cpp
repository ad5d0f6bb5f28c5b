// The user's state folder on Windows: ImageSaver in the local application
// data folder, which the environment names for every process of the user;
// the shell is asked when the variable is missing (a service, a stripped
// environment).
#include "platform/user_folders.h"

#include <shlobj.h>
#include <windows.h>

#include <cstdlib>

namespace orbel::platform {

std::optional<std::string> UserStateFolder() {
  std::string base;
  if (const char* env = std::getenv("LOCALAPPDATA"); env && *env) {
    base = env;
  } else {
    char path[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
      return std::nullopt;
    base = path;
  }
  if (base.back() != '\\' && base.back() != '/') base += '\\';
  return base + "ImageSaver\\";
}

}  // namespace orbel::platform
