/*
 * Reads XScreenSaver's settings text line by line and keeps the value of the last
 * "imageDirectory:" line. It then turns that value into an absolute path, expanding a leading
 * tilde from home. A missing, empty, relative or tilde-without-home value gives none.
 */
#include "app/sdl/xscreensaver_prefs.h"

namespace orbel {
namespace {

constexpr std::string_view kSpace = " \t\r";

// Cuts spaces, tabs and carriage returns from both ends. An all-blank line returns early, so the
// npos result never reaches substr.
std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

std::optional<std::string> XScreenSaverImageFolder(std::string_view prefs, const char* home) {
  constexpr std::string_view kKey = "imageDirectory";
  std::optional<std::string_view> value;
  // One "name: value" a line, as X resources are written; the last one
  // counts, as for X resources.
  for (size_t start = 0; start < prefs.size();) {
    size_t end = prefs.find('\n', start);
    if (end == std::string_view::npos) end = prefs.size();
    const std::string_view line = Trim(prefs.substr(start, end - start));
    start = end + 1;
    // Only a prefix test. A longer name such as "imageDirectoryX: a" gets past it, but then fails
    // the colon check below because its rest starts with 'X'.
    if (line.substr(0, kKey.size()) != kKey) continue;
    const std::string_view rest = Trim(line.substr(kKey.size()));
    if (rest.empty() || rest[0] != ':') continue;
    value = Trim(rest.substr(1));
  }
  if (!value || value->empty()) return std::nullopt;
  const std::string_view v = *value;
  const bool homeAbsolute = home && *home == '/';
  // With home "/home/u", "~/Pictures" gives "/home/u/Pictures" and "~" gives "/home/u". "~other/x"
  // is not matched here and fails the slash test below.
  if (v == "~" || v.substr(0, 2) == "~/") {
    if (!homeAbsolute) return std::nullopt;
    return std::string(home) + std::string(v.substr(1));
  }
  if (v[0] != '/') return std::nullopt;
  return std::string(v);
}

}  // namespace orbel
