/*
 * Parses the text by hand in one pass: blanks and tabs, sign, hexadecimal prefix, then digits. The
 * digits are summed in 64 bits, and the text is refused as soon as the sum passes 32 bits
 * unsigned.
 */
#include "base/str_to_int.h"

namespace orbel {

std::optional<int32_t> StrToInt(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Empty text, or text that ends right after the sign or prefix, gives nothing.
  if (i >= s.size()) return std::nullopt;
  uint64_t value = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * base + digit;
    // This is checked after every digit, so the 64-bit sum cannot overflow: at most
    // 0xFFFFFFFF*16+15 before the check.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  if (base == 16) {
    // Hexadecimal text names the 32-bit pattern: $FFFFFFFF is -1.
    const auto bits = static_cast<uint32_t>(value);
    const auto v = static_cast<int32_t>(bits);
    // A minus negates the bit pattern: "-$1" gives -1, "-$80000000" gives INT32_MIN, "-$FFFFFFFF"
    // gives 1.
    return negative ? static_cast<int32_t>(0u - bits) : v;
  }
  if (negative) {
    // 2147483648 fits only when negative, giving INT32_MIN.
    if (value > 0x80000000ull) return std::nullopt;
    return static_cast<int32_t>(-static_cast<int64_t>(value));
  }
  if (value > 0x7FFFFFFFull) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace orbel
