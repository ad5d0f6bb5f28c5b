// Linux has no registry and no shell display names: every key reads as
// absent (so the settings store falls back to its default folders) and a
// file's name is the one it was started under.
#include "platform/registry.h"
#include "platform/shell_names.h"

namespace orbel::platform {
namespace {

class NoRegistry final : public Registry {
 public:
  std::optional<std::string> LocalMachineDefaultValue(std::string_view) const override {
    return std::nullopt;
  }
};

class NoShellNames final : public ShellNames {
 public:
  std::optional<std::string> DisplayName(const std::string&) const override { return std::nullopt; }
};

}  // namespace

const Registry& SystemRegistry() {
  static const NoRegistry registry;
  return registry;
}

const ShellNames& SystemShellNames() {
  static const NoShellNames shell;
  return shell;
}

}  // namespace orbel::platform
