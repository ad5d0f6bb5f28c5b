/*
 * Each read goes through Load, which fetches the file's bytes afresh and parses them. The read
 * helpers fall back to an empty document through LoadOrEmpty. Save serializes a document and hands
 * it to ReplaceFile.
 */
#include "settings/ini/ini_file.h"

#include <utility>

namespace orbel {

IniFile::IniFile(platform::FileSystem& files, std::string path)
    : files_(&files), path_(std::move(path)) {}

Result<IniDocument> IniFile::Load() const {
  Result<std::string> bytes = files_->ReadFile(path_);
  if (bytes) return IniDocument::Parse(*bytes);
  // Not read: a missing file is simply empty, an existing one is not.
  if (files_->FileExists(path_)) return bytes.Failure();
  return IniDocument::Parse("");
}

IniDocument IniFile::LoadOrEmpty() const {
  Result<IniDocument> doc = Load();
  // An unreadable existing file also becomes an empty document here, so the read helpers return
  // their defaults instead of an error.
  return doc ? std::move(*doc) : IniDocument::Parse("");
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
  return LoadOrEmpty().ReadString(section, key, def);
}

std::vector<std::string> IniFile::SectionNames() const { return LoadOrEmpty().SectionNames(); }

std::vector<std::string> IniFile::KeyNames(std::string_view section) const {
  return LoadOrEmpty().KeyNames(section);
}

Result<void> IniFile::Save(const IniDocument& doc) {
  if (!files_->ReplaceFile(path_, doc.Serialize())) return Error{"cannot write " + path_};
  return Success();
}

}  // namespace orbel
