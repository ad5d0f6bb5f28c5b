// How the engine reads the text its files hold (the settings file's values,
// the read-me beside it, caption texts): text is kept as the bytes the file
// holds, and whoever shows it decodes it by one rule. Bytes that are valid
// UTF-8 are UTF-8 (the INI reader drops a UTF-8 byte-order mark at the start
// of the file); any other bytes are in the ANSI code page, which on Windows
// is the system's and on Linux, which has none, Windows-1252. Plain ASCII
// reads the same either way, and text in Windows-1252 is almost never valid
// UTF-8 by accident (an accented letter would have to be followed by just
// the right symbols), so a file in either encoding shows right.
//
// UTF-16 is not among them: its NUL bytes end every name and value, so a
// UTF-16 settings file reads as empty (`orbeltool check` says so).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orbel {

// The code points of text when it is valid UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF); nullopt otherwise.
std::optional<std::u32string> DecodeUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);

// The code points of text read as Windows-1252; the five bytes the code page
// leaves unassigned stand for themselves.
std::u32string DecodeWindows1252(std::string_view text);

// Text as the engine reads it where the ANSI code page is Windows-1252 (on
// Linux): UTF-8 when valid, else Windows-1252.
std::u32string DecodeText(std::string_view text);
// The same, as UTF-8 (what GTK takes).
std::string TextToUtf8(std::string_view text);

// Code points as UTF-8.
std::string EncodeUtf8(std::u32string_view codePoints);

}  // namespace orbel
