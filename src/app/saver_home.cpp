/*
 * Turns a named saver, or the lack of one, into an absolute settings-file path. A named path goes
 * through NamedSaver; otherwise FindSaver looks in the current folder, then one folder level below
 * the saver home, failing when either place holds more than one file. LocateSaver wraps FindSaver
 * and turns "nothing found" into a message for the user.
 */
#include "app/saver_home.h"

#include <cctype>
#include <filesystem>
#include <vector>

namespace orbel {
namespace {

namespace fs = std::filesystem;

bool IsSettingsFile(const fs::path& p) {
  std::error_code ec;
  // The extension must match exactly, and any error reading the entry counts as not a file.
  return p.extension() == ".002" && fs::is_regular_file(p, ec);
}

// The settings files (*.002) directly in a folder; none when it is missing.
std::vector<fs::path> SettingsFilesIn(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  // Only the folder's own entries are read, not its subfolders; an error ends the scan with what
  // was found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (IsSettingsFile(it->path())) found.push_back(it->path());
  return found;
}

std::string Absolute(const fs::path& p) {
  std::error_code ec;
  const fs::path a = fs::absolute(p, ec);
  // If absolute fails, the path is normalised as given; otherwise "." and ".." parts go, so
  // "./x/../Sunset.002" run in /home/u gives "/home/u/Sunset.002".
  return (ec ? p : a).lexically_normal().string();
}

// The settings file a saver named on the command line stands for: the
// NAME.002 itself, the one beside NAME.scr, or the one in a folder.
Result<std::string> NamedSaver(const std::string& named) {
  std::error_code ec;
  const fs::path path(named);
  // A folder is tried first, whatever its name ends in.
  if (!named.empty() && fs::is_directory(path, ec)) {
    const std::vector<fs::path> inside = SettingsFilesIn(path);
    if (inside.empty()) return Error{"no saver settings file (*.002) in the folder " + named};
    if (inside.size() > 1)
      return Error{"more than one saver (*.002) in the folder " + named + "; name its .002 file"};
    return Absolute(inside[0]);
  }
  std::string extension = path.extension().string();
  // The .scr test ignores case, so "Sunset.SCR" leads to "Sunset.002" beside it.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".scr") {
    const fs::path beside = fs::path(path).replace_extension(".002");
    if (!IsSettingsFile(beside))
      return Error{"no saver settings file " + beside.filename().string() + " beside " + named};
    return Absolute(beside);
  }
  if (!IsSettingsFile(path)) return Error{"no saver settings file (NAME.002) at " + named};
  return Absolute(path);
}

}  // namespace

std::optional<std::string> DefaultSaverHome(const char* xdgDataHome, const char* home) {
  // Only absolute values count: XDG_DATA_HOME "data" with HOME "/home/u" gives
  // "/home/u/.local/share/imagesaver".
  if (xdgDataHome && *xdgDataHome == '/') return (fs::path(xdgDataHome) / "imagesaver").string();
  if (home && *home == '/') return (fs::path(home) / ".local/share/imagesaver").string();
  return std::nullopt;
}

Result<std::optional<std::string>> FindSaver(const std::optional<std::string>& named,
                                             const std::string& currentFolder,
                                             const std::optional<std::string>& saverHome) {
  if (named) {
    Result<std::string> file = NamedSaver(*named);
    if (!file) return file.Failure();
    return std::optional<std::string>(*file);
  }
  const std::vector<fs::path> here = SettingsFilesIn(currentFolder);
  if (here.size() > 1)
    return Error{"more than one saver (*.002) in " + currentFolder + "; name one with --saver"};
  if (here.size() == 1) return std::optional<std::string>(Absolute(here[0]));
  if (!saverHome) return std::optional<std::string>();

  std::vector<fs::path> installed;
  std::error_code ec;
  // Only the home's subfolders are searched, each one level deep; settings files lying in the home
  // itself are skipped.
  for (fs::directory_iterator it(*saverHome, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code dirEc;
    if (!fs::is_directory(it->path(), dirEc)) continue;
    for (const fs::path& f : SettingsFilesIn(it->path())) installed.push_back(f);
  }
  if (installed.size() > 1)
    return Error{"more than one saver (*.002) in the saver folders of " + *saverHome +
                 "; name one with --saver"};
  if (installed.empty()) return std::optional<std::string>();
  return std::optional<std::string>(Absolute(installed[0]));
}

Result<std::string> LocateSaver(const std::optional<std::string>& named,
                                const std::string& currentFolder,
                                const std::optional<std::string>& saverHome) {
  Result<std::optional<std::string>> found = FindSaver(named, currentFolder, saverHome);
  if (!found) return found.Failure();
  if (*found) return **found;
  const std::string nowhere = "no saver (*.002) in " + currentFolder;
  if (!saverHome) return Error{nowhere + "; name one with --saver"};
  return Error{nowhere + " nor in a saver folder of " + *saverHome + "; name one with --saver"};
}

}  // namespace orbel
