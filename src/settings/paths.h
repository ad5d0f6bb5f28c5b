// Paths as the settings store handles them: plain string functions over
// Windows-style paths ("C:\Savers\Sunset.scr", a trailing "\" marks a
// folder). On Linux "/" is a separator wherever "\" is, so the same rules
// work on native paths; ":" ends a folder part as a drive does.
#pragma once

#include <string>
#include <string_view>

namespace orbel {

#ifdef _WIN32
inline constexpr bool kSlashIsSeparator = false;
#else
inline constexpr bool kSlashIsSeparator = true;
#endif

// "\" (and "/" where it is a separator).
constexpr bool IsPathSeparator(char c) { return c == '\\' || (kSlashIsSeparator && c == '/'); }
// A separator or ":", the characters that end the folder part of a path.
constexpr bool IsPathDelimiter(char c) { return IsPathSeparator(c) || c == ':'; }

// The folder part of path: everything up to and including its last
// delimiter; empty when it has none.
std::string ExtractFilePath(std::string_view path);
// The text after the last delimiter.
std::string ExtractFileName(std::string_view path);
// The folder name inside folder (which ends in a separator, or is empty
// for the current folder), with a trailing separator: folder's own one,
// so a Windows-style folder keeps "\\" and a native Linux one gets "/".
std::string SubFolder(std::string_view folder, std::string_view name);
// The extension of the file name: the text from its last "." on; empty when
// the name has no ".".
std::string ExtractFileExt(std::string_view path);

// The file name without folder; when it has an extension, cut before the
// first occurrence of that extension's text, so "a.scr.b.scr" gives "a".
std::string FileBaseName(std::string_view path);

// Whole-string equality without regard to the case of A-Z.
bool SameTextNoCase(std::string_view a, std::string_view b);
// Case-insensitive order (A-Z folded to lower case, then byte values); ties
// between names that differ only in case are ordered by their bytes.
bool LessTextNoCase(std::string_view a, std::string_view b);

}  // namespace orbel
