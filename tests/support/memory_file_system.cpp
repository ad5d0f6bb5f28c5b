/*
 * Implements the in-memory file system double: files are path and bytes pairs kept in the order
 * first added, folders are a list of paths without trailing separators, and every lookup compares
 * paths through Canonical with a case-blind compare rather than by exact text. Adding a file or
 * folder brings its missing parents into existence, and removing a folder drops everything whose
 * chain of parents reaches it. Public calls take a recursive mutex because they call one another,
 * as ReplaceFile calls AddFile, which calls AddFolder, which calls DirectoryExists.
 */
#include "support/memory_file_system.h"

#include <functional>

#include "base/wildcard.h"
#include "settings/paths.h"

namespace orbel::testing {

namespace {

// Strips every trailing separator, so "a\\\\" gives "a" and a path made only of separators gives
// "".
std::string WithoutTrailingSeparators(std::string path) {
  while (!path.empty() && IsPathSeparator(path.back())) path.pop_back();
  return path;
}

// The folder part without its trailing separator.
std::string Parent(const std::string& path) {
  // Stripping first makes a folder spelled with a trailing separator yield the folder above it,
  // not itself.
  return WithoutTrailingSeparators(ExtractFilePath(WithoutTrailingSeparators(path)));
}

// The path as the file systems this double stands in for resolve it, for
// comparing (letter case is compared apart): separators ("\" and, where the
// build takes it, "/") become one "\" however many stand together, save
// the leading pair of a network path; "." parts go; ".." takes away the
// part before it; a trailing separator goes.
std::string Canonical(const std::string& path) {
  // Example: "\\\\srv\\a\\.\\b\\..\\c\\" gets the prefix "\\\\" and the parts srv, a, c, giving
  // "\\\\srv\\a\\c".
  std::string prefix;
  size_t i = 0;
  if (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]))
    prefix = "\\\\";
  else if (!path.empty() && IsPathSeparator(path[0]))
    prefix = "\\";
  std::vector<std::string> parts;
  while (i < path.size()) {
    while (i < path.size() && IsPathSeparator(path[i])) ++i;
    size_t end = i;
    while (end < path.size() && !IsPathSeparator(path[end])) ++end;
    const std::string part = path.substr(i, end - i);
    i = end;
    if (part.empty() || part == ".") continue;
    // A ".." is kept when there is nothing to drop, when it follows another "..", or when it
    // follows a drive part ending in ':', so "C:\\..\\x" stays "C:\\..\\x".
    if (part == ".." && !parts.empty() && parts.back() != ".." && parts.back().back() != ':')
      parts.pop_back();
    else
      parts.push_back(part);
  }
  std::string out = prefix;
  for (size_t k = 0; k < parts.size(); ++k) out += (k ? "\\" : "") + parts[k];
  return out;
}

bool SamePath(const std::string& a, const std::string& b) {
  return SameTextNoCase(Canonical(a), Canonical(b));
}

// A linear scan rather than set lookup, so an entry matches the path in any spelling.
bool Holds(const std::set<std::string>& paths, const std::string& path) {
  for (const std::string& p : paths)
    if (SamePath(p, path)) return true;
  return false;
}

}  // namespace

// The guard skips locking the same mutex twice; scoped_lock takes both locks together, so two
// threads copying in opposite directions cannot deadlock.
MemoryFileSystem& MemoryFileSystem::operator=(const MemoryFileSystem& other) {
  if (this == &other) return *this;
  const std::scoped_lock lock(m_, other.m_);
  readOnly = other.readOnly;
  unreadable = other.unreadable;
  foldersLocked = other.foldersLocked;
  modified = other.modified;
  replaceCount = other.replaceCount;
  files_ = other.files_;
  folders_ = other.folders_;
  reads_ = other.reads_;
  return *this;
}

// Takes no lock itself; every caller already holds m_.
const std::pair<std::string, std::string>* MemoryFileSystem::Find(const std::string& path) const {
  for (const auto& f : files_)
    if (SamePath(f.first, path)) return &f;
  return nullptr;
}

void MemoryFileSystem::AddFile(const std::string& path, std::string bytes) {
  const std::lock_guard<std::recursive_mutex> lock(m_);
  const std::string parent = Parent(path);
  // The parent goes in first, so a file never sits in a folder that does not exist.
  if (!parent.empty()) AddFolder(parent);
  for (auto& f : files_) {
    // An existing file under any spelling keeps its first path and its place in the list; only the
    // bytes change.
    if (SamePath(f.first, path)) {
      f.second = std::move(bytes);
      return;
    }
  }
  files_.emplace_back(path, std::move(bytes));
}

void MemoryFileSystem::AddFolder(const std::string& path) {
  const std::lock_guard<std::recursive_mutex> lock(m_);
  const std::string folder = WithoutTrailingSeparators(path);
  // Stopping at a folder that already exists also ends the climb toward the root.
  if (folder.empty() || DirectoryExists(folder)) return;
  folders_.push_back(folder);
  const std::string parent = Parent(folder);
  // A root whose parent is itself would otherwise recurse forever.
  if (!parent.empty() && parent != folder) AddFolder(parent);
}

void MemoryFileSystem::RemoveFile(const std::string& path) {
  const std::lock_guard<std::recursive_mutex> lock(m_);
  std::erase_if(files_, [&](const auto& f) { return SamePath(f.first, path); });
}

void MemoryFileSystem::RemoveFolder(const std::string& path) {
  const std::lock_guard<std::recursive_mutex> lock(m_);
  const std::string folder = WithoutTrailingSeparators(path);
  const auto inside = [&](const std::string& p) {
    // Climbs parents until one matches the folder, the path runs out, or a root is its own parent.
    for (std::string up = p; !up.empty(); up = Parent(up)) {
      if (SamePath(up, folder)) return true;
      if (Parent(up) == up) break;
    }
    return false;
  };
  // A file goes when its folder lies at or under the removed one.
  std::erase_if(files_, [&](const auto& f) { return inside(Parent(f.first)); });
  std::erase_if(folders_, inside);
}

std::string MemoryFileSystem::Bytes(const std::string& path) const {
  const std::lock_guard<std::recursive_mutex> lock(m_);
  const auto* f = Find(path);
  return f ? f->second : "<missing>";
}

int MemoryFileSystem::ReadsOf(const std::string& path) const {
  const std::lock_guard<std::recursive_mutex> lock(m_);
  const auto it = reads_.find(path);
  return it == reads_.end() ? 0 : it->second;
}

Result<std::string> MemoryFileSystem::ReadFile(const std::string& path, size_t maxBytes) const {
  const std::lock_guard<std::recursive_mutex> lock(m_);
  // Counted before any check, so failed reads count too, keyed by the exact spelling.
  ++reads_[path];
  // A file named with a trailing separator is a folder that does not exist.
  const auto* f = FileExists(path) ? Find(path) : nullptr;
  if (!f || Holds(unreadable, path)) return Error{"cannot read " + path};
  if (f->second.size() > maxBytes)
    return Error{path + " is larger than " + std::to_string(maxBytes) + " bytes"};
  return f->second;
}

bool MemoryFileSystem::ReplaceFile(const std::string& path, std::string_view bytes) {
  const std::lock_guard<std::recursive_mutex> lock(m_);
  // Unlike AddFile, this creates no folders: the parent must already exist.
  if (Holds(readOnly, path) || path.empty() || IsPathSeparator(path.back())) return false;
  const std::string parent = Parent(path);
  if (!parent.empty() && !DirectoryExists(parent)) return false;
  ++replaceCount;
  AddFile(path, std::string(bytes));
  return true;
}

bool MemoryFileSystem::FileExists(const std::string& path) const {
  const std::lock_guard<std::recursive_mutex> lock(m_);
  return !path.empty() && !IsPathSeparator(path.back()) && Find(path) != nullptr;
}

std::optional<std::string> MemoryFileSystem::FileStamp(const std::string& path) const {
  const std::lock_guard<std::recursive_mutex> lock(m_);
  const auto* f = FileExists(path) ? Find(path) : nullptr;
  if (!f) return std::nullopt;
  // Example: a file holding "x" gives "1 " followed by the hash of "x".
  return std::to_string(f->second.size()) + ' ' +
         std::to_string(std::hash<std::string>{}(f->second));
}

std::optional<CivilTime> MemoryFileSystem::FileModified(const std::string& path) const {
  const std::lock_guard<std::recursive_mutex> lock(m_);
  const auto at = modified.find(path);
  // Looked up by exact text, so a time set under another spelling is not found.
  if (at == modified.end() || !FileExists(path)) return std::nullopt;
  return at->second;
}

bool MemoryFileSystem::DirectoryExists(const std::string& path) const {
  const std::lock_guard<std::recursive_mutex> lock(m_);
  for (const std::string& f : folders_)
    if (SamePath(f, path)) return true;
  return false;
}

bool MemoryFileSystem::CreateFolders(const std::string& path) {
  const std::lock_guard<std::recursive_mutex> lock(m_);
  // A file in the way blocks the folder, as on a real file system.
  for (std::string up = WithoutTrailingSeparators(path); !up.empty(); up = Parent(up)) {
    // The path itself or any folder above it existing as a file refuses the request.
    if (Find(up)) return false;
    if (Parent(up) == up) break;
  }
  if (!foldersLocked) AddFolder(path);
  // With folders locked this is true only when the folder already existed.
  return DirectoryExists(WithoutTrailingSeparators(path));
}

std::vector<std::string> MemoryFileSystem::ListFiles(const std::string& folder,
                                                     const std::string& mask) const {
  const std::lock_guard<std::recursive_mutex> lock(m_);
  std::vector<std::string> names;
  for (const auto& f : files_) {
    // Only direct children count; the mask is tested against the bare name.
    if (!SamePath(Parent(f.first), folder)) continue;
    const std::string name = ExtractFileName(f.first);
    if (MatchesMask(name, mask)) names.push_back(name);
  }
  return names;
}

platform::FileSystem::FolderEntries MemoryFileSystem::ListFolder(const std::string& folder) const {
  const std::lock_guard<std::recursive_mutex> lock(m_);
  FolderEntries entries;
  for (const auto& f : files_)
    if (SamePath(Parent(f.first), folder)) entries.Files.push_back(ExtractFileName(f.first));
  for (const std::string& f : folders_)
    if (SamePath(Parent(f), folder) && !SamePath(f, folder))
      entries.Folders.push_back(ExtractFileName(f));
  return entries;
}

std::optional<std::string> MemoryFileSystem::FolderIdentity(const std::string& folder) const {
  const std::lock_guard<std::recursive_mutex> lock(m_);
  if (!DirectoryExists(folder)) return std::nullopt;
  std::string id = Canonical(folder);
  // Only ASCII letters are folded.
  for (char& c : id)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return id;
}

}  // namespace orbel::testing
