#include "app/folder_show.h"

#include "settings/paths.h"

namespace orbel {

void LoadFolderShow(TSettingsStore& store, const std::string& folder) {
  const std::string dir = !folder.empty() && IsPathSeparator(folder.back()) ? folder : folder + "/";
  // A saver of no name in the folder: its settings file ("DIR/.002") is
  // one nobody writes, so every key reads as its default and the lists
  // start empty.
  store.LoadSettings(dir);
  store.AddPictureFolder(dir, store.Setting().Pictures);
}

}  // namespace orbel
