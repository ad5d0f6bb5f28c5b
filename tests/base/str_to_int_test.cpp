// StrToInt: the integer rules of settings values and window handles.
#include "base/str_to_int.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace orbel {
namespace {

TEST(StrToInt, PlatformConversionRules) {
  struct Case {
    const char* text;
    std::optional<int32_t> want;
  };
  // A leading sign and leading blanks are accepted, and hexadecimal takes a 0x or $ prefix. Hex
  // fills all 32 bits, so $FFFFFFFF gives -1. Trailing blanks, stray characters, a bare prefix or
  // sign, and values past 32 bits give no value.
  const Case cases[] = {
      {"123", 123},
      {"-5", -5},
      {"+7", 7},
      {"  42", 42},
      {"0x10", 16},
      {"$10", 16},
      {"0XfF", 255},
      {"$FFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"12a", std::nullopt},
      {"12 ", std::nullopt},
      {"0x", std::nullopt},
      {"$", std::nullopt},
      {"-", std::nullopt},
      {"$100000000", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToInt(c.text), c.want) << '"' << c.text << '"';
}

}  // namespace
}  // namespace orbel
