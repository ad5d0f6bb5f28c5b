// The system registry as the settings store needs it: the default value of
// a key under HKEY_LOCAL_MACHINE, read only. A system without a registry
// says so (Present), so the store can tell "nobody named a folder" from
// "there is nowhere to name one" and choose its folders accordingly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orbel::platform {

class Registry {
 public:
  virtual ~Registry() = default;

  // Whether the system has a registry at all. Without one every key reads
  // as absent.
  virtual bool Present() const = 0;

  // nullopt when the key (a path below HKEY_LOCAL_MACHINE such as
  // "\Software\Marvane\Sunset"; a leading "\" is allowed) cannot be opened
  // for reading. An opened key answers the text of its unnamed default
  // value, or empty text when that value is missing or is not text.
  virtual std::optional<std::string> LocalMachineDefaultValue(std::string_view key) const = 0;
};

// The process's real registry.
const Registry& SystemRegistry();

}  // namespace orbel::platform
