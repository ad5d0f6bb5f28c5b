/*
 * Checks a name against the rules for Windows file names, folds ASCII letter case for comparing
 * names, and escapes text for a double-quoted installer-script string. CheckWindowsName runs its
 * tests in a fixed order and reports the first one that fails; the device-name test, IsDeviceName,
 * comes last.
 */
#include "pack_names.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace orbeltool {

namespace {

bool IsDeviceName(std::string_view name) {
  // The device names stand for a device with any extension after them.
  std::string stem(name.substr(0, name.find('.')));
  std::transform(stem.begin(), stem.end(), stem.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  static const std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  if (std::find(kPlain.begin(), kPlain.end(), stem) != kPlain.end()) return true;
  // This matches COM1 to COM9 and LPT1 to LPT9; "COM0" and "COM10" are not device names here.
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

orbel::Result<void> CheckWindowsName(std::string_view name) {
  const std::string shown = "'" + std::string(name) + "'";
  if (name.empty()) return orbel::Error{"an empty name"};
  // The length is counted in bytes. These equal characters for any name that passes, since the
  // loop below allows only printable ASCII.
  if (name.size() > 100) return orbel::Error{shown + " is longer than 100 characters"};
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E)
      return orbel::Error{shown + " holds a character other than printable ASCII"};
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      return orbel::Error{shown + " holds '" + std::string(1, c) +
                          "', which a Windows file name cannot"};
  }
  if (name.front() == ' ' || name.back() == ' ')
    return orbel::Error{shown + " starts or ends with a blank"};
  if (name.back() == '.') return orbel::Error{shown + " ends with a dot"};
  if (IsDeviceName(name)) return orbel::Error{shown + " is a Windows device name"};
  return {};
}

std::string FoldedName(std::string name) {
  // Only A to Z change, so the result does not depend on the locale the way std::tolower can; 32
  // is the distance from 'A' to 'a'.
  for (char& c : name) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  return name;
}

std::string ScriptString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // For example, a"b$ becomes a$\"b$$, and a tab or newline becomes a blank. Bytes from 0x80 up
    // are copied unchanged.
    if (c == '$') {
      out += "$$";
    } else if (c == '"') {
      out += "$\\\"";
    } else if (u < 0x20 || u == 0x7F) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace orbeltool
