// A show of a folder's pictures without a settings file (imagesaver
// --folder DIR, or the picture folder XScreenSaver's own settings name when
// no saver is installed): every key at its default and one picture item,
// the folder.
#pragma once

#include <string>

#include "settings/settings_store.h"

namespace orbel {

// Loads store for the show of folder's pictures (an absolute path, with or
// without a trailing separator). Nothing is read from or written to the
// folder but its pictures: the folder is the saver's folder only as the
// place of the support files and the scratch file.
void LoadFolderShow(TSettingsStore& store, const std::string& folder);

}  // namespace orbel
