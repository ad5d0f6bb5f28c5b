// The engine's one rule for text: valid UTF-8 is UTF-8, anything else is
// Windows-1252 (the ANSI code page on Linux).
#include "base/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace orbel {
namespace {

TEST(TextEncoding, ReadsUtf8WhenValidElseWindows1252) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string utf8;  // what the text shows, as UTF-8
  };
  const Case cases[] = {
      {"ascii", "Holiday 2024", "Holiday 2024"},
      {"utf-8 accents", "Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xC3\xA9 \xE2\x82\xAC"},
      {"utf-8 four bytes", "\xF0\x9F\x8C\x85", "\xF0\x9F\x8C\x85"},
      {"cp1252 accent", "Caf\xE9", "Caf\xC3\xA9"},
      // 0x80-0x9F are the code page's own symbols, not C1 controls.
      {"cp1252 euro and quotes", "\x80\x93\x94", "\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x9D"},
      {"cp1252 unassigned byte", "\x81", "\xC2\x81"},
      // Not valid UTF-8, so the whole text is read in the code page.
      {"overlong slash", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"cut sequence", "ab\xC3", "ab\xC3\x83"},
      {"mixed", "\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextToUtf8(c.bytes), c.utf8) << c.name;
    EXPECT_EQ(EncodeUtf8(DecodeText(c.bytes)), c.utf8) << c.name;
  }
}

TEST(TextEncoding, Utf8ValidityFollowsTheStandard) {
  EXPECT_TRUE(IsValidUtf8("\xF4\x8F\xBF\xBF"));   // U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xE0\x80\x80"));      // overlong NUL
  EXPECT_FALSE(IsValidUtf8("\xBF"));              // a lone continuation byte
  EXPECT_TRUE(IsValidUtf8(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace orbel
