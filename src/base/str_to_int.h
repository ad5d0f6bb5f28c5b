// The platform's standard string-to-integer conversion: optional leading
// blanks, an optional sign, then decimal digits or a hexadecimal number after
// "$", "0x" or "0X"; nothing may follow; the value must fit in 32 bits signed.
// Used for window handles on the command line and integer settings values.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orbel {

std::optional<int32_t> StrToInt(std::string_view text);

inline int32_t StrToIntDef(std::string_view text, int32_t fallback) {
  const auto v = StrToInt(text);
  return v ? *v : fallback;
}

}  // namespace orbel
