#include "dialog/picture_list.h"

#include <algorithm>

#include "settings/ini/ini_text.h"
#include "settings/paths.h"

namespace orbel {
namespace {

// An item's key as a path: "**" in a key stands for "=", which a key
// cannot hold.
std::string Shown(std::string_view key) {
  std::string path;
  for (size_t i = 0; i < key.size(); ++i) {
    const bool pair = key[i] == '*' && i + 1 < key.size() && key[i + 1] == '*';
    path += pair ? '=' : key[i];
    i += pair ? 1 : 0;
  }
  return path;
}

// The key standing for path, or why there is none.
Result<std::string> KeyOf(std::string_view path) {
  if (path.empty() || !IsPathSeparator(path[0])) return Error{"not an absolute path"};
  if (path.find("**") != std::string_view::npos)
    return Error{"a path with \"**\" cannot be listed"};
  if (path.find_first_of("\r\n") != std::string_view::npos || path.back() == ' ' ||
      path.back() == '\t')
    return Error{"the path cannot be written in the settings file"};
  std::string key;
  for (const char c : path) key += c == '=' ? std::string("**") : std::string(1, c);
  return key;
}

}  // namespace

void TPictureList::Load(std::vector<std::pair<std::string, bool>> entries,
                        std::string saverFolder) {
  keys_.clear();
  rows_.clear();
  for (auto& [key, enabled] : entries) {
    rows_.push_back({Shown(key), enabled});
    keys_.push_back(std::move(key));
  }
  saverFolder_ = std::move(saverFolder);
  changed_ = false;
}

Result<void> TPictureList::AddFolder(std::string_view path) {
  Result<std::string> key = KeyOf(path);
  if (!key) return key.Failure();
  if (!IsPathSeparator(key->back())) *key += '/';
  return Add(std::move(*key));
}

Result<void> TPictureList::AddFile(std::string_view path) {
  Result<std::string> key = KeyOf(path);
  if (!key) return key.Failure();
  if (IsPathSeparator(key->back())) return Error{"not a file"};
  // By name when it lies directly in the saver's folder, unless the name
  // would read as a section header or a comment.
  const std::string name = ExtractFileName(*key);
  if (!saverFolder_.empty() && ExtractFilePath(*key) == saverFolder_ && name[0] != '[' &&
      name[0] != ';' && name[0] != ' ')
    *key = name;
  return Add(std::move(*key));
}

Result<void> TPictureList::Add(std::string key) {
  if (std::any_of(keys_.begin(), keys_.end(),
                  [&](const std::string& k) { return ini_text::NamesEqual(k, key); }))
    return Error{Shown(key) + " is listed already"};
  rows_.push_back({Shown(key), true});
  keys_.push_back(std::move(key));
  changed_ = true;
  return Success();
}

void TPictureList::Remove(size_t row) {
  if (row >= keys_.size()) return;
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(row));
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
  changed_ = true;
}

}  // namespace orbel
