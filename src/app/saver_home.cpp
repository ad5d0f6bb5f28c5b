#include "app/saver_home.h"

#include <filesystem>
#include <vector>

namespace orbel {
namespace {

namespace fs = std::filesystem;

bool IsSettingsFile(const fs::path& p) {
  std::error_code ec;
  return p.extension() == ".002" && fs::is_regular_file(p, ec);
}

// The settings files (*.002) directly in a folder; none when it is missing.
std::vector<fs::path> SettingsFilesIn(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (IsSettingsFile(it->path())) found.push_back(it->path());
  return found;
}

std::string Absolute(const fs::path& p) {
  std::error_code ec;
  const fs::path a = fs::absolute(p, ec);
  return (ec ? p : a).lexically_normal().string();
}

}  // namespace

std::optional<std::string> DefaultSaverHome(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && *xdgDataHome == '/') return (fs::path(xdgDataHome) / "imagesaver").string();
  if (home && *home == '/') return (fs::path(home) / ".local/share/imagesaver").string();
  return std::nullopt;
}

Result<std::string> LocateSaver(const std::optional<std::string>& named,
                                const std::string& currentFolder,
                                const std::optional<std::string>& saverHome) {
  if (named) {
    if (!IsSettingsFile(*named)) return Error{"no saver settings file (NAME.002) at " + *named};
    return Absolute(*named);
  }
  const std::vector<fs::path> here = SettingsFilesIn(currentFolder);
  if (here.size() > 1)
    return Error{"more than one saver (*.002) in " + currentFolder + "; name one with --saver"};
  if (here.size() == 1) return Absolute(here[0]);
  const std::string nowhere = "no saver (*.002) in " + currentFolder;
  if (!saverHome) return Error{nowhere + "; name one with --saver"};

  std::vector<fs::path> installed;
  std::error_code ec;
  for (fs::directory_iterator it(*saverHome, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code dirEc;
    if (!fs::is_directory(it->path(), dirEc)) continue;
    for (const fs::path& f : SettingsFilesIn(it->path())) installed.push_back(f);
  }
  if (installed.empty())
    return Error{nowhere + " nor in a saver folder of " + *saverHome + "; name one with --saver"};
  if (installed.size() > 1)
    return Error{"more than one saver (*.002) in the saver folders of " + *saverHome +
                 "; name one with --saver"};
  return Absolute(installed[0]);
}

}  // namespace orbel
