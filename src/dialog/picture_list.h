// The saver's picture list as the Linux settings dialog's "Pictures" page
// edits it: the items of [Pictures] as written, to which the user adds
// folders and picture files (absolute paths, as a file chooser gives them)
// and from which items are removed. OK writes the list with the other
// settings, in the same write (TSettingsStore::WriteSettings); the items
// kept keep their lines and values.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"

namespace orbel {

struct TPictureRow {
  std::string Shown;  // the item as a path ("**" in the key shown as "=")
  bool Enabled = true;
};

class TPictureList {
 public:
  // entries as TSettingsStore::ListEntries gives them; saverFolder the
  // settings file's folder, with its trailing separator.
  void Load(std::vector<std::pair<std::string, bool>> entries, std::string saverFolder);

  const std::vector<TPictureRow>& Rows() const { return rows_; }
  // The keys [Pictures] is to hold, in order.
  const std::vector<std::string>& Keys() const { return keys_; }
  // True once an item was added or removed.
  bool Changed() const { return changed_; }

  // Adds a folder (every picture in it is shown) or a file. A file directly
  // in the saver's folder is written by its name, which the saver finds
  // wherever it is started from; everything else by its absolute path. A
  // failure (nothing added) when the list already holds the item, or the
  // path cannot be written as a key (not absolute, "**" in it, blanks at
  // either end, a line break).
  Result<void> AddFolder(std::string_view path);
  Result<void> AddFile(std::string_view path);
  // Removes the row; a row past the end is ignored.
  void Remove(size_t row);

 private:
  Result<void> Add(std::string key);

  std::vector<std::string> keys_;
  std::vector<TPictureRow> rows_;
  std::string saverFolder_;
  bool changed_ = false;
};

}  // namespace orbel
