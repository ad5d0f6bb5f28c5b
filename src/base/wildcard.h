// The wildcard rule of folder listings: '*' matches any run of characters,
// '?' exactly one, other characters match themselves without regard to the
// case of A-Z.
#pragma once

#include <string_view>

namespace orbel {

bool MatchesMask(std::string_view name, std::string_view mask);

}  // namespace orbel
