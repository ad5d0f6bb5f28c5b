/*
 * Trims blanks by narrowing views without copying, compares names with only A-Z folded, and cleans
 * values and defaults; only the cleaners allocate, through Unquote.
 */
#include "settings/ini/ini_text.h"

#include "settings/ini/ini_document.h"

namespace orbel::ini_text {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Adds 32, the distance from 'A' to 'a' in ASCII; bytes above 127 pass unchanged.
char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string Unquote(std::string_view v) {
  // At least two characters are needed, so a lone quote stays; 'x" keeps both quotes because its
  // ends differ.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return std::string(v.substr(0, IniDocument::kMaxValueChars));
}

}  // namespace

std::string_view TrimLeadingBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view TrimTrailingBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view TrimBlanks(std::string_view s) { return TrimTrailingBlanks(TrimLeadingBlanks(s)); }

bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

std::string CleanValue(std::string_view raw) {
  const std::string_view v = TrimBlanks(raw);
  // Trimming comes before the NUL cut, so a blank just before a NUL stays: "a \0b" gives "a ".
  return Unquote(v.substr(0, v.find('\0')));
}

std::string CleanDefault(std::string_view def) {
  def = def.substr(0, def.find('\0'));
  while (def.size() > 1 && def.back() == ' ') def.remove_suffix(1);
  return Unquote(def);
}

}  // namespace orbel::ini_text
