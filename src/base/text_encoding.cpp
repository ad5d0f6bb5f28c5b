/*
 * Turns bytes of unknown encoding into code points or UTF-8: DecodeUtf8 checks and decodes strict
 * UTF-8, DecodeWindows1252 maps each byte through the code page, and DecodeText and TextToUtf8 try
 * the first and fall back to the second, so any input yields a result.
 */
#include "base/text_encoding.h"

#include <cstdint>

namespace orbel {

namespace {

// Code points of bytes 0x80 to 0x9F in Windows-1252 (the rest of the page
// is ISO 8859-1); unassigned bytes map to themselves.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

}  // namespace

std::optional<std::u32string> DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<uint8_t>(s[i]);
    // n is the count of continuation bytes the lead byte announces; a stray continuation byte
    // (10xxxxxx) or a lead byte of 0xF8 and up gives -1.
    const int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (n < 0 || s.size() - i <= static_cast<size_t>(n)) return std::nullopt;
    // Keeps the lead byte's payload bits: for C3 A9, c starts as 0xC3 & 0x1F = 0x03 and the loop
    // below makes it 0x03 << 6 | 0x29 = 0xE9.
    char32_t c = n == 0 ? b : b & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
      const auto t = static_cast<uint8_t>(s[i + k]);
      if ((t & 0xC0) != 0x80) return std::nullopt;
      c = c << 6 | (t & 0x3F);
    }
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (C0 80 decodes to 0, below kMin[1]), values past U+10FFFF and
    // surrogates.
    if (c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    out.push_back(c);
    i += static_cast<size_t>(n) + 1;
  }
  return out;
}

bool IsValidUtf8(std::string_view text) { return DecodeUtf8(text).has_value(); }

std::u32string DecodeWindows1252(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto b = static_cast<uint8_t>(ch);
    // Only bytes 0x80 to 0x9F go through the table; every other byte is its own code point.
    out.push_back(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char32_t{b});
  }
  return out;
}

std::u32string DecodeText(std::string_view text) {
  if (std::optional<std::u32string> utf8 = DecodeUtf8(text)) return std::move(*utf8);
  return DecodeWindows1252(text);
}

std::string EncodeUtf8(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t c : codePoints) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | c >> 18));
      out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string TextToUtf8(std::string_view text) {
  // Valid UTF-8 is returned unchanged, so it is never decoded and re-encoded.
  if (IsValidUtf8(text)) return std::string(text);
  return EncodeUtf8(DecodeWindows1252(text));
}

}  // namespace orbel
