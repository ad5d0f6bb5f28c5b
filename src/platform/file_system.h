// The file system as the engine sees it (settings, item lists, pictures):
// whole-file reads with one size ceiling, an atomic replace, existence tests
// that tell files from folders, folder creation, a wildcard listing of one
// folder's files, its sub-folders, and folder identities for walking trees
// that links loop through. Tests drive the store
// through an in-memory implementation; SystemFileSystem() is the real one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/civil_time.h"
#include "base/result.h"

namespace orbel::platform {

// Largest file read whole: far above any picture worth showing (a bitmap
// at the pixel ceiling stays below it) and any settings file; it keeps a
// device, a pipe or a runaway file from exhausting memory.
constexpr size_t kMaxFileBytes = size_t{512} << 20;

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The file's bytes; a failure when it cannot be opened or read, names a
  // folder, or is larger than maxBytes.
  virtual Result<std::string> ReadFile(const std::string& path,
                                       size_t maxBytes = kMaxFileBytes) const = 0;

  // Writes bytes completely to a new file beside path, then puts it in
  // place of path (creating path when it is missing). On any failure the
  // answer is false and path is exactly as before. An existing read-only
  // file is never replaced.
  virtual bool ReplaceFile(const std::string& path, std::string_view bytes) = 0;

  // True for files only, never for folders.
  virtual bool FileExists(const std::string& path) const = 0;
  // What changes whenever the file's contents may have changed (its size
  // and times, its identity on the volume), to tell whether bytes read
  // earlier are still the file's. None when the file is not there or the
  // system cannot tell: then the file counts as changed.
  virtual std::optional<std::string> FileStamp(const std::string& path) const {
    (void)path;
    return std::nullopt;
  }
  // When the file's contents were last changed, in the local time of this
  // machine; none when the file is not there or the system cannot tell.
  virtual std::optional<CivilTime> FileModified(const std::string& path) const {
    (void)path;
    return std::nullopt;
  }
  // path made absolute the way the system resolves it when opening it (a
  // relative path from the current folder); path as it is when it is
  // absolute already or the system cannot tell.
  virtual std::string FullPath(const std::string& path) const { return path; }
  // True for folders only.
  virtual bool DirectoryExists(const std::string& path) const = 0;
  // Makes the folder and every missing folder above it; true when the
  // folder exists afterwards (also when it existed before).
  virtual bool CreateFolders(const std::string& path) = 0;

  // Names (without folder) of the files in folder whose names match mask
  // ('*' any run, '?' one character, letter case ignored), in the order the
  // file system returns them. Folders, "." and ".." are skipped; hidden,
  // system and read-only files are included. folder may lack its trailing
  // separator. An unreadable or missing folder gives an empty list.
  virtual std::vector<std::string> ListFiles(const std::string& folder,
                                             const std::string& mask) const = 0;

  // Everything in folder in one reading, for walking trees: the names
  // (without folder) of its files and of its folders, each in the order
  // the file system returns them, "." and ".." left out. A link or junction
  // is listed as what it leads to; a link that leads nowhere is left out.
  // An unreadable or missing folder gives empty lists.
  struct FolderEntries {
    std::vector<std::string> Files;
    std::vector<std::string> Folders;
  };
  virtual FolderEntries ListFolder(const std::string& folder) const = 0;

  // What tells a folder apart from every other folder however it is
  // reached (through links, junctions, other spellings): device and inode,
  // volume and file id. None when the folder cannot be opened.
  virtual std::optional<std::string> FolderIdentity(const std::string& folder) const = 0;
};

// A file's contents, as ReadFile gives them, viewed as bytes for the
// readers of picture files.
inline std::span<const uint8_t> AsBytes(const std::string& contents) {
  return {reinterpret_cast<const uint8_t*>(contents.data()), contents.size()};
}

// The process's real file system.
FileSystem& SystemFileSystem();

}  // namespace orbel::platform
