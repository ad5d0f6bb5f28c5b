// The caption text a show gives one picture of its list: the picture's
// entry in the settings file's [captions] section, or else its file name
// without folder and extension. The store neither reads nor writes that
// section; the show and the tool look a picture up here when they load it.
#pragma once

#include <string>

#include "settings/ini/ini_file.h"

namespace orbel {

// The [captions] entry of fileName (its name without folder is the key,
// letter case ignored), even an empty one; FileBaseName(fileName) when
// there is none, when settingsFile is null or when the file cannot be read.
std::string PictureCaption(const IniFile* settingsFile, const std::string& fileName);

}  // namespace orbel
