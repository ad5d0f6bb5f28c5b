#include "support/memory_file_system.h"

#include "base/wildcard.h"
#include "settings/paths.h"

namespace orbel::testing {

namespace {

std::string WithoutTrailingSeparators(std::string path) {
  while (!path.empty() && IsPathSeparator(path.back())) path.pop_back();
  return path;
}

// The folder part without its trailing separator.
std::string Parent(const std::string& path) {
  return WithoutTrailingSeparators(ExtractFilePath(WithoutTrailingSeparators(path)));
}

}  // namespace

const std::pair<std::string, std::string>* MemoryFileSystem::Find(const std::string& path) const {
  for (const auto& f : files_)
    if (SameTextNoCase(f.first, path)) return &f;
  return nullptr;
}

void MemoryFileSystem::AddFile(const std::string& path, std::string bytes) {
  const std::string parent = Parent(path);
  if (!parent.empty()) AddFolder(parent);
  for (auto& f : files_) {
    if (SameTextNoCase(f.first, path)) {
      f.second = std::move(bytes);
      return;
    }
  }
  files_.emplace_back(path, std::move(bytes));
}

void MemoryFileSystem::AddFolder(const std::string& path) {
  const std::string folder = WithoutTrailingSeparators(path);
  if (folder.empty() || DirectoryExists(folder)) return;
  folders_.push_back(folder);
  const std::string parent = Parent(folder);
  if (!parent.empty() && parent != folder) AddFolder(parent);
}

std::string MemoryFileSystem::Bytes(const std::string& path) const {
  const auto* f = Find(path);
  return f ? f->second : "<missing>";
}

Result<std::string> MemoryFileSystem::ReadFile(const std::string& path, size_t maxBytes) const {
  const auto* f = Find(path);
  if (!f || unreadable.count(path)) return Error{"cannot read " + path};
  if (f->second.size() > maxBytes) return Error{path + " is larger than " + std::to_string(maxBytes) + " bytes"};
  return f->second;
}

bool MemoryFileSystem::ReplaceFile(const std::string& path, std::string_view bytes) {
  if (readOnly.count(path) || path.empty() || IsPathSeparator(path.back())) return false;
  const std::string parent = Parent(path);
  if (!parent.empty() && !DirectoryExists(parent)) return false;
  ++replaceCount;
  AddFile(path, std::string(bytes));
  return true;
}

bool MemoryFileSystem::FileExists(const std::string& path) const {
  return !path.empty() && !IsPathSeparator(path.back()) && Find(path) != nullptr;
}

bool MemoryFileSystem::DirectoryExists(const std::string& path) const {
  const std::string folder = WithoutTrailingSeparators(path);
  for (const std::string& f : folders_)
    if (SameTextNoCase(f, folder)) return true;
  return false;
}

std::vector<std::string> MemoryFileSystem::ListFiles(const std::string& folder,
                                                     const std::string& mask) const {
  std::vector<std::string> names;
  const std::string dir = WithoutTrailingSeparators(folder);
  for (const auto& f : files_) {
    if (!SameTextNoCase(Parent(f.first), dir)) continue;
    const std::string name = ExtractFileName(f.first);
    if (MatchesMask(name, mask)) names.push_back(name);
  }
  return names;
}

}  // namespace orbel::testing
