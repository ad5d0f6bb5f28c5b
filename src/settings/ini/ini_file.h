// An INI file on disk: a path and the file system it lives in. Every call
// reads the file as it is at that moment, as the platform's profile calls
// do; a change is made in an IniDocument and saved in one step, which writes
// the new bytes completely before they replace the old file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/file_system.h"
#include "settings/ini/ini_document.h"

namespace orbel {

class IniFile {
 public:
  IniFile(platform::FileSystem& files, std::string path);

  const std::string& FileName() const { return path_; }

  // The file as it is now. A missing file is an empty document; a file that
  // exists but cannot be read is a failure (with the file system's reason),
  // and must then not be saved over.
  Result<IniDocument> Load() const;

  // One read from the file as it is now; a missing or unreadable file reads
  // as empty.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;
  std::vector<std::string> SectionNames() const;
  std::vector<std::string> KeyNames(std::string_view section) const;

  // Puts the document's bytes in place of the file. On failure the file is
  // exactly as before.
  Result<void> Save(const IniDocument& doc);

 private:
  IniDocument LoadOrEmpty() const;

  platform::FileSystem* files_;
  std::string path_;
};

}  // namespace orbel
