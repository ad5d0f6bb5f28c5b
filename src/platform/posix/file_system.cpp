// The real file system on Linux. A replacement is written to a new file in
// the same folder, flushed, given the old file's permissions and renamed
// over the old one, so a reader sees either the whole old file or the whole
// new one. A file without write permission counts as read-only, like the
// read-only attribute on Windows: it is never replaced.
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "base/wildcard.h"

namespace orbel::platform {
namespace {

bool StatPath(const std::string& path, struct stat& st) {
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Calls f(folder with its trailing "/", entry) for every entry of folder
// but "." and ".."; nothing when it cannot be opened.
template <typename F>
void ForEachEntry(const std::string& folder, F&& f) {
  std::string dir = folder.empty() ? std::string(".") : folder;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  if (dir.back() != '/') dir += '/';
  while (const dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    f(dir, *e);
  }
  ::closedir(d);
}

class PosixFileSystem final : public FileSystem {
 public:
  Result<std::string> ReadFile(const std::string& path, size_t maxBytes) const override {
    struct stat st;
    if (!StatPath(path, st)) return Error{"cannot read " + path};
    if (S_ISDIR(st.st_mode)) return Error{path + " is a folder"};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Error{"cannot read " + path};
    std::string bytes;
    std::optional<Error> error;
    // Reads into `buffer` until it is full or the file ends; false on an error.
    auto readInto = [&](char* buffer, size_t room, size_t& got) {
      got = 0;
      while (got < room) {
        const ssize_t n = ::read(fd, buffer + got, room - got);
        if (n < 0) {
          if (errno == EINTR) continue;
          return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
      }
      return true;
    };
    try {
      // A regular file tells its size: the bytes go straight into the result
      // (big pictures are read often, and a copy through a small buffer costs
      // a few per cent of decoding them). A device or pipe, or a file that
      // grows while it is read, goes on in chunks up to the ceiling.
      if (S_ISREG(st.st_mode) && st.st_size > 0 && static_cast<uint64_t>(st.st_size) <= maxBytes) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        if (!readInto(bytes.data(), bytes.size(), got)) error = Error{"cannot read " + path};
        bytes.resize(got);
      }
      char chunk[65536];
      while (!error) {
        size_t n = 0;
        if (!readInto(chunk, sizeof chunk, n)) {
          error = Error{"cannot read " + path};
          break;
        }
        if (n == 0) break;
        if (n > maxBytes - bytes.size()) {
          error = Error{path + " is larger than " + std::to_string(maxBytes) + " bytes"};
          break;
        }
        bytes.append(chunk, n);
      }
    } catch (const std::bad_alloc&) {
      error = Error{"out of memory reading " + path};
    }
    ::close(fd);
    if (error) return *error;
    return bytes;
  }

  bool ReplaceFile(const std::string& path, std::string_view bytes) override {
    if (path.empty()) return false;
    struct stat old;
    mode_t mode = 0644;
    if (StatPath(path, old)) {
      if (!S_ISREG(old.st_mode)) return false;
      if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0)
        return false;
      mode = old.st_mode & 07777;
    }
    std::string temp = FolderOf(path) + "/.orbel-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
  }

  bool FileExists(const std::string& path) const override {
    struct stat st;
    return StatPath(path, st) && !S_ISDIR(st.st_mode);
  }

  std::optional<std::string> FileStamp(const std::string& path) const override {
    struct stat st;
    if (!StatPath(path, st) || S_ISDIR(st.st_mode)) return std::nullopt;
    // The change time too: a program may set the modification time back.
    const long long parts[] = {
        static_cast<long long>(st.st_dev),          static_cast<long long>(st.st_ino),
        static_cast<long long>(st.st_size),         static_cast<long long>(st.st_mtim.tv_sec),
        static_cast<long long>(st.st_mtim.tv_nsec), static_cast<long long>(st.st_ctim.tv_sec),
        static_cast<long long>(st.st_ctim.tv_nsec)};
    std::string stamp;
    for (const long long p : parts) stamp += std::to_string(p) + ' ';
    return stamp;
  }

  std::optional<CivilTime> FileModified(const std::string& path) const override {
    struct stat st;
    if (!StatPath(path, st) || S_ISDIR(st.st_mode)) return std::nullopt;
    struct tm local {};
    if (!localtime_r(&st.st_mtim.tv_sec, &local)) return std::nullopt;
    return ValidCivilTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec});
  }

  std::string FullPath(const std::string& path) const override {
    if (path.empty() || path[0] == '/') return path;
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) return path;
    std::string full = cwd;
    if (full.empty() || full.back() != '/') full += '/';
    return full + path;
  }

  bool DirectoryExists(const std::string& path) const override {
    struct stat st;
    return StatPath(path, st) && S_ISDIR(st.st_mode);
  }

  bool CreateFolders(const std::string& path) override {
    if (path.empty()) return false;
    // Each prefix that ends before a "/", then the whole path; an existing
    // folder on the way is fine, anything else fails at the last step.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
      (void)::mkdir(path.substr(0, at).c_str(), 0755);
    (void)::mkdir(path.c_str(), 0755);
    return DirectoryExists(path);
  }

  std::vector<std::string> ListFiles(const std::string& folder,
                                     const std::string& mask) const override {
    std::vector<std::string> names;
    ForEachEntry(folder, [&](const std::string& dir, const dirent& e) {
      const std::string name = e.d_name;
      if (!orbel::MatchesMask(name, mask)) return;
      struct stat st;
      if (StatPath(dir + name, st) && !S_ISDIR(st.st_mode)) names.push_back(name);
    });
    return names;
  }

  FolderEntries ListFolder(const std::string& folder) const override {
    FolderEntries entries;
    ForEachEntry(folder, [&](const std::string& dir, const dirent& e) {
      // The entry's type saves a stat for plain files and folders; a link
      // (or a file system that does not tell) is followed to see where it
      // leads.
      bool isFolder = e.d_type == DT_DIR;
      if (e.d_type == DT_LNK || e.d_type == DT_UNKNOWN) {
        struct stat st;
        if (!StatPath(dir + e.d_name, st)) return;
        isFolder = S_ISDIR(st.st_mode);
      }
      (isFolder ? entries.Folders : entries.Files).emplace_back(e.d_name);
    });
    return entries;
  }

  std::optional<std::string> FolderIdentity(const std::string& folder) const override {
    struct stat st;
    if (!StatPath(folder, st) || !S_ISDIR(st.st_mode)) return std::nullopt;
    return std::to_string(static_cast<uint64_t>(st.st_dev)) + ":" +
           std::to_string(static_cast<uint64_t>(st.st_ino));
  }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static PosixFileSystem files;
  return files;
}

}  // namespace orbel::platform
