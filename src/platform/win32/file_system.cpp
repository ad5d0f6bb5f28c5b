// The real file system on Windows, through the ANSI calls the saver's
// paths are written for. A replacement is written to a new file in the same
// folder, flushed, and moved over the old file in one step; a file with the
// read-only attribute is never replaced.
#include "platform/file_system.h"

#include <windows.h>
// The interface's ReplaceFile, not the system call of that name.
#undef ReplaceFile

#include <cstdio>
#include <string>

namespace orbel::platform {
namespace {

// An empty path reads as missing without asking the system, so every caller treats it like a file
// that is not there.
DWORD Attributes(const std::string& path) {
  return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
}

// The folder part of path, kept with its trailing backslash, slash or drive colon; a bare name
// gives the current folder. Example: "C:\a\b.txt" gives "C:\a\", "C:b.txt" gives "C:".
std::string FolderOf(const std::string& path) {
  const size_t at = path.find_last_of("\\/:");
  if (at == std::string::npos) return ".\\";
  return path.substr(0, at + 1);
}

// Writes in pieces of at most 1 MiB and moves on by what was actually written; a write that
// reports zero bytes counts as failure, so the loop cannot spin forever.
bool WriteAll(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x100000 ? 0x100000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(h, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

class Win32FileSystem final : public FileSystem {
 public:
  // Reads the whole file, refusing folders and anything over maxBytes; once opened, the handle is
  // closed on every path before a result is returned.
  Result<std::string> ReadFile(const std::string& path, size_t maxBytes) const override {
    const DWORD attr = Attributes(path);
    if (attr == INVALID_FILE_ATTRIBUTES) return Error{"cannot read " + path};
    if (attr & FILE_ATTRIBUTE_DIRECTORY) return Error{path + " is a folder"};
    // Sharing reads and writes lets a file that another program holds open for writing still be
    // read.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Error{"cannot read " + path};
    std::string bytes;
    char chunk[65536];
    std::optional<Error> error;
    try {
      // A file tells its size: one allocation instead of growing.
      LARGE_INTEGER size;
      // Only a size within maxBytes is reserved, so a file reporting more allocates nothing before
      // the loop reports it as too large.
      if (GetFileSizeEx(h, &size) && size.QuadPart > 0 &&
          static_cast<uint64_t>(size.QuadPart) <= maxBytes)
        bytes.reserve(static_cast<size_t>(size.QuadPart));
      for (;;) {
        DWORD got = 0;
        if (!::ReadFile(h, chunk, sizeof chunk, &got, nullptr)) {
          error = Error{"cannot read " + path};
          break;
        }
        if (got == 0) break;
        // Compared against the room left rather than as a sum, so the check cannot overflow.
        // Example: with maxBytes 100 and 90 held, a chunk of 11 fails.
        if (got > maxBytes - bytes.size()) {
          error = Error{path + " is larger than " + std::to_string(maxBytes) + " bytes"};
          break;
        }
        bytes.append(chunk, got);
      }
    } catch (const std::bad_alloc&) {
      // Running out of memory in reserve or append ends the read with its own error; the handle is
      // still closed below.
      error = Error{"out of memory reading " + path};
    }
    CloseHandle(h);
    if (error) return *error;
    return bytes;
  }

  // A missing target is allowed and is created by the move; an existing folder or read-only file
  // is refused before any temporary file is made.
  bool ReplaceFile(const std::string& path, std::string_view bytes) override {
    const DWORD attr = Attributes(path);
    if (attr != INVALID_FILE_ATTRIBUTES &&
        (attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
      return false;
    char temp[MAX_PATH];
    // With 0 as the number, the system picks a unique name and creates the empty file, so the
    // temporary file lies in the target's own folder.
    if (!GetTempFileNameA(FolderOf(path).c_str(), "orb", 0, temp)) return false;
    HANDLE h =
        CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = h != INVALID_HANDLE_VALUE;
    if (ok) {
      // Flushing comes before the move, so the new content is on disk before its name takes the
      // old file's place. CloseHandle runs even after a failed write, and its own failure fails
      // the replace.
      ok = WriteAll(h, bytes) && FlushFileBuffers(h);
      ok = CloseHandle(h) && ok;
    }
    if (ok)
      ok = MoveFileExA(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    // Any failure removes the temporary file, and the old file is left as it was.
    if (!ok) DeleteFileA(temp);
    return ok;
  }

  bool FileExists(const std::string& path) const override {
    const DWORD attr = Attributes(path);
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
  }

  // Six numbers, each followed by a space: the size, the last write time and the creation time.
  // Two stamps are equal only when all six match.
  std::optional<std::string> FileStamp(const std::string& path) const override {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      return std::nullopt;
    const unsigned long parts[] = {data.nFileSizeHigh,
                                   data.nFileSizeLow,
                                   data.ftLastWriteTime.dwHighDateTime,
                                   data.ftLastWriteTime.dwLowDateTime,
                                   data.ftCreationTime.dwHighDateTime,
                                   data.ftCreationTime.dwLowDateTime};
    std::string stamp;
    for (const unsigned long p : parts) stamp += std::to_string(p) + ' ';
    return stamp;
  }

  // The last write time, converted from UTC to the current time zone's local time and then checked
  // by ValidCivilTime; any failed conversion gives nullopt.
  std::optional<CivilTime> FileModified(const std::string& path) const override {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      return std::nullopt;
    SYSTEMTIME utc{}, local{};
    if (!FileTimeToSystemTime(&data.ftLastWriteTime, &utc) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
      return std::nullopt;
    return ValidCivilTime(
        {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond});
  }

  // The path as given is returned when the call fails or the result needs MAX_PATH or more
  // characters, since the call then returns the size it needs instead of a length.
  std::string FullPath(const std::string& path) const override {
    if (path.empty()) return path;
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return n == 0 || n >= MAX_PATH ? path : std::string(full, n);
  }

  bool DirectoryExists(const std::string& path) const override {
    const DWORD attr = Attributes(path);
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
  }

  // Errors of single steps, such as a folder that already exists, are ignored. Only whether the
  // whole path is now a folder decides the result. Example: "C:\a\b" tries "C:", then "C:\a", then
  // "C:\a\b".
  bool CreateFolders(const std::string& path) override {
    if (path.empty()) return false;
    // Each prefix that ends before a separator (a drive "C:" or a share's
    // first parts simply fail to be created), then the whole path.
    for (size_t at = path.find_first_of("\\/", 1); at != std::string::npos;
         at = path.find_first_of("\\/", at + 1))
      (void)CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
    (void)CreateDirectoryA(path.c_str(), nullptr);
    return DirectoryExists(path);
  }

  // Bare names of the entries matching mask that are not folders. A backslash is added unless the
  // folder already ends in a separator or a drive colon. A folder that cannot be searched or has
  // no match gives an empty list.
  std::vector<std::string> ListFiles(const std::string& folder,
                                     const std::string& mask) const override {
    std::vector<std::string> names;
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/' && dir.back() != ':') dir += '\\';
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((dir + mask).c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      names.emplace_back(found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return names;
  }

  // Sorts every entry except "." and ".." into files and folders; a folder that cannot be opened
  // gives empty lists.
  FolderEntries ListFolder(const std::string& folder) const override {
    FolderEntries entries;
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/' && dir.back() != ':') dir += '\\';
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((dir + "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return entries;
    do {
      std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      // Junctions and links to folders carry the folder attribute too.
      (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? entries.Folders : entries.Files)
          .push_back(std::move(name));
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return entries;
  }

  // Volume serial number and file index, written in hex, so two paths that lead to the same folder
  // give the same text.
  std::optional<std::string> FolderIdentity(const std::string& folder) const override {
    if (!DirectoryExists(folder)) return std::nullopt;
    // Opening a folder needs backup semantics; the handle leads through
    // junctions and links to the folder itself.
    HANDLE h =
        CreateFileA(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!ok) return std::nullopt;
    char id[40];
    snprintf(id, sizeof id, "%08lx:%08lx%08lx",
             static_cast<unsigned long>(info.dwVolumeSerialNumber),
             static_cast<unsigned long>(info.nFileIndexHigh),
             static_cast<unsigned long>(info.nFileIndexLow));
    return std::string(id);
  }
};

}  // namespace

// One instance for the process, made on the first call.
FileSystem& SystemFileSystem() {
  static Win32FileSystem files;
  return files;
}

}  // namespace orbel::platform
