/*
 * Turns a command's argument into an absolute saver path, checking that it names a file in an
 * existing folder, and reports each failure as a one-line usage error for the command.
 */
#include "saver_path.h"

#include <filesystem>

#include "command.h"

namespace orbeltool {

orbel::Result<std::string> SaverPath(const std::string& arg) {
  std::error_code ec;
  const std::filesystem::path path =
      arg.empty() ? std::filesystem::path() : std::filesystem::absolute(arg, ec);
  if (ec || path.filename().empty()) return orbel::Error{"not a file path: " + arg};
  if (!std::filesystem::is_directory(path.parent_path(), ec))
    return orbel::Error{"no such folder: " + path.parent_path().string()};
  return path.string();
}

std::optional<std::string> SaverPathArgument(const char* command,
                                             const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty()) {
    UsageError(std::string(command) + ": expected the path of one saver executable");
    return std::nullopt;
  }
  orbel::Result<std::string> path = SaverPath(args[0]);
  if (!path) {
    UsageError(std::string(command) + ": " + path.Message());
    return std::nullopt;
  }
  return std::move(*path);
}

}  // namespace orbeltool
