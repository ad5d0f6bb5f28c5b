// What the [Extras] keys that choose pictures mean for one saver, as
// `orbeltool settings` and `orbeltool check` explain them: where the
// no-repeat deal is kept and how far it has come, and what each folder item
// gives with sub-folders. Both are worked out exactly as the saver does,
// with the store's own calls and the deal file's own reader.
#pragma once

#include <string>
#include <vector>

#include "settings/settings_store.h"

namespace orbeltool {

struct DealNote {
  std::string File;   // empty when the user has no state folder
  std::string State;  // the position reached, or why there is none
};
// The deal of the saver's full-screen show (NoRepeat with RandomImage).
DealNote DescribeDeal(const orbel::TSettingsStore& store, const orbel::TSaverSetting& setting);

struct FolderNote {
  std::string Item;     // the folder as the store resolved it
  size_t Pictures = 0;  // what the item adds, as if it were the first item
  size_t Folders = 0;   // folders those pictures lie in
  size_t LeftOut = 0;   // folders and pictures beyond the walk's bounds
};
// Every enabled folder item of [Pictures], in file order.
std::vector<FolderNote> DescribeFolders(orbel::TSettingsStore& store);

}  // namespace orbeltool
