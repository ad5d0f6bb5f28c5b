// Linux has no registry and no shell display names: the registry says it is
// not there and every key reads as absent (so the settings store takes the
// saver's own folder as its support folder), and a file's name is the one
// it was started under.
#include "platform/registry.h"
#include "platform/shell_names.h"

namespace orbel::platform {
namespace {

class NoRegistry final : public Registry {
 public:
  bool Present() const override { return false; }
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
