#include "settings/picture_caption.h"

#include "settings/paths.h"

namespace orbel {

namespace {
constexpr char kCaptionsSection[] = "captions";
}  // namespace

std::string PictureCaption(const IniFile* settingsFile, const std::string& fileName) {
  if (settingsFile) {
    const std::string key = ExtractFileName(fileName);
    if (const Result<IniDocument> doc = settingsFile->Load()) {
      // An entry with an empty value still stands: that picture has no caption.
      for (const std::string& name : doc->KeyNames(kCaptionsSection))
        if (SameTextNoCase(name, key)) return doc->ReadString(kCaptionsSection, key, "");
    }
  }
  return FileBaseName(fileName);
}

}  // namespace orbel
