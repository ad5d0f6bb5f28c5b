#include "settings/ini/ini_file.h"

#include <utility>

namespace orbel {

IniFile::IniFile(platform::FileSystem& files, std::string path)
    : files_(&files), path_(std::move(path)) {}

std::optional<IniDocument> IniFile::Load() const {
  if (Result<std::string> bytes = files_->ReadFile(path_)) return IniDocument::Parse(*bytes);
  // Not read: a missing file is simply empty, an existing one is not.
  if (files_->FileExists(path_)) return std::nullopt;
  return IniDocument::Parse("");
}

IniDocument IniFile::LoadOrEmpty() const {
  std::optional<IniDocument> doc = Load();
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

bool IniFile::Save(const IniDocument& doc) { return files_->ReplaceFile(path_, doc.Serialize()); }

}  // namespace orbel
