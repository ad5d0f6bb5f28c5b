// The shell's display name of a file: the long name a user sees, which the
// settings store needs when a saver was started under its short 8.3 name.
#pragma once

#include <optional>
#include <string>

namespace orbel::platform {

class ShellNames {
 public:
  virtual ~ShellNames() = default;

  // The display name of the file at path (no folder; the extension may be
  // missing when the shell hides known extensions), or nullopt when the
  // shell cannot give one.
  virtual std::optional<std::string> DisplayName(const std::string& path) const = 0;
};

// The process's real shell.
const ShellNames& SystemShellNames();

}  // namespace orbel::platform
