// Test doubles for the settings store's view of the system: a folder tree
// in memory that answers as Windows does (letter case ignored, runs of
// separators taken as one, "." and ".." parts resolved, "/" a separator
// where the build takes it; tests/support/path_spellings.h holds the
// spellings it must agree on with the real file systems),
// a registry of HKEY_LOCAL_MACHINE default values and a shell that knows
// the long names of some files.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/registry.h"
#include "platform/shell_names.h"

namespace orbel::testing {

// Safe to use from several threads (a picture read ahead on a worker while
// the test adds files), but for the public sets: change them only while no
// other thread reads.
class MemoryFileSystem : public platform::FileSystem {
 public:
  MemoryFileSystem() = default;
  // Copies hold the other's lock while they copy.
  MemoryFileSystem(const MemoryFileSystem& other) : platform::FileSystem() { *this = other; }
  MemoryFileSystem& operator=(const MemoryFileSystem& other);
  // Adds or replaces a file; its folders come into existence with it. Files
  // are listed in the order they were first added.
  void AddFile(const std::string& path, std::string bytes = {});
  // Adds a folder (with or without its trailing separator) and its parents.
  void AddFolder(const std::string& path);
  // Deletes a file; a folder with everything in it, subfolders included.
  void RemoveFile(const std::string& path);
  void RemoveFolder(const std::string& path);
  // Bytes of a file, or "<missing>".
  std::string Bytes(const std::string& path) const;
  // How often ReadFile was asked for path (spelled as it was asked).
  int ReadsOf(const std::string& path) const;

  std::set<std::string> readOnly;    // never replaced
  std::set<std::string> unreadable;  // exist, but reads fail
  bool foldersLocked = false;        // no folder can be created
  // Modification times of files by path as added (others: none known).
  std::map<std::string, CivilTime> modified;
  int replaceCount = 0;

  Result<std::string> ReadFile(const std::string& path, size_t maxBytes) const override;
  bool ReplaceFile(const std::string& path, std::string_view bytes) override;
  bool FileExists(const std::string& path) const override;
  // The contents' hash: it changes with the bytes, as a real file's times do.
  std::optional<std::string> FileStamp(const std::string& path) const override;
  std::optional<CivilTime> FileModified(const std::string& path) const override;
  bool DirectoryExists(const std::string& path) const override;
  bool CreateFolders(const std::string& path) override;
  std::vector<std::string> ListFiles(const std::string& folder,
                                     const std::string& mask) const override;
  FolderEntries ListFolder(const std::string& folder) const override;
  // The folder's path as this double resolves it, case-folded: there are
  // no links here, so every spelling of one folder is one identity.
  std::optional<std::string> FolderIdentity(const std::string& folder) const override;

 private:
  const std::pair<std::string, std::string>* Find(const std::string& path) const;
  mutable std::recursive_mutex m_;
  std::vector<std::pair<std::string, std::string>> files_;
  std::vector<std::string> folders_;  // without trailing separator
  mutable std::map<std::string, int> reads_;
};

class MapRegistry : public platform::Registry {
 public:
  // key (as the store asks for it) -> default value
  std::map<std::string, std::string> keys;
  // false: a system without a registry, where no key is ever found.
  bool present = true;
  bool Present() const override { return present; }
  std::optional<std::string> LocalMachineDefaultValue(std::string_view key) const override {
    if (!present) return std::nullopt;
    const auto it = keys.find(std::string(key));
    if (it == keys.end()) return std::nullopt;
    return it->second;
  }
};

class MapShellNames : public platform::ShellNames {
 public:
  std::map<std::string, std::string> names;  // full path -> display name
  std::optional<std::string> DisplayName(const std::string& path) const override {
    const auto it = names.find(path);
    if (it == names.end()) return std::nullopt;
    return it->second;
  }
};

}  // namespace orbel::testing
