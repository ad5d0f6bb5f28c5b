// The registry, read only under HKEY_LOCAL_MACHINE, and the shell's display
// names. Both builds read the 32-bit view of the registry, where the
// authoring tool (a 32-bit program) records its folders.
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <string>

#include "platform/registry.h"
#include "platform/shell_names.h"

namespace orbel::platform {
namespace {

class Win32Registry final : public Registry {
 public:
  bool Present() const override { return true; }
  std::optional<std::string> LocalMachineDefaultValue(std::string_view key) const override {
    while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
    const std::string path(key);
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &h) !=
        ERROR_SUCCESS)
      return std::nullopt;
    std::string value;
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(h, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0 && size < (1u << 20)) {
      value.resize(size);
      DWORD got = size;
      if (RegQueryValueExA(h, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                           &got) == ERROR_SUCCESS &&
          got <= size) {
        value.resize(got);
        // The stored text may or may not carry its terminating NUL.
        const size_t nul = value.find('\0');
        if (nul != std::string::npos) value.resize(nul);
      } else {
        value.clear();
      }
    }
    RegCloseKey(h);
    return value;
  }
};

class Win32ShellNames final : public ShellNames {
 public:
  std::optional<std::string> DisplayName(const std::string& path) const override {
    SHFILEINFOA info = {};
    if (!SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME))
      return std::nullopt;
    info.szDisplayName[sizeof info.szDisplayName - 1] = '\0';
    return std::string(info.szDisplayName);
  }
};

}  // namespace

const Registry& SystemRegistry() {
  static const Win32Registry registry;
  return registry;
}

const ShellNames& SystemShellNames() {
  static const Win32ShellNames shell;
  return shell;
}

}  // namespace orbel::platform
