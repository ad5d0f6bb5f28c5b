/*
 * One helper, NameStart, finds where a path's name begins, and the folder, name, extension and
 * base-name functions all cut at that point. The comparisons fold A-Z to lower case.
 */
#include "settings/paths.h"

namespace orbel {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

size_t NameStart(std::string_view path) {
  size_t i = path.size();
  while (i > 0 && !IsPathDelimiter(path[i - 1])) --i;
  return i;
}

}  // namespace

std::string ExtractFilePath(std::string_view path) {
  return std::string(path.substr(0, NameStart(path)));
}

std::string ExtractFileName(std::string_view path) {
  return std::string(path.substr(NameStart(path)));
}

std::string SubFolder(std::string_view folder, std::string_view name) {
  // Keeps folder's own trailing separator; an empty folder gets the platform's, so on Linux ""
  // plus "a" gives "a/".
  const char separator = !folder.empty() && IsPathSeparator(folder.back()) ? folder.back()
                         : kSlashIsSeparator                               ? '/'
                                                                           : '\\';
  std::string out(folder);
  out.append(name);
  out.push_back(separator);
  return out;
}

std::string ExtractFileExt(std::string_view path) {
  const std::string_view name = path.substr(NameStart(path));
  const size_t dot = name.rfind('.');
  // Only the name is searched, so a dot in the folder part never counts: C:\v1.2\readme has no
  // extension.
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string FileBaseName(std::string_view path) {
  std::string name = ExtractFileName(path);
  const std::string ext = ExtractFileExt(name);
  if (!ext.empty()) name.resize(name.find(ext));
  return name;
}

bool SameTextNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool LessTextNoCase(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(Lower(a[i]));
    const auto y = static_cast<unsigned char>(Lower(b[i]));
    if (x != y) return x < y;
  }
  // Folded prefixes match: the shorter sorts first, and equal lengths fall back to raw bytes, so
  // "Abc" precedes "abc".
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace orbel
