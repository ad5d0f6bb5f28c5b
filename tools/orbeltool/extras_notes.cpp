/*
 * Works out the two [Extras] notes: the saved no-repeat deal's file and position, and, for each
 * enabled folder item of [Pictures], how many pictures and folders the store's own folder walk
 * yields.
 */
#include "extras_notes.h"

#include <set>

#include "base/str_to_int.h"
#include "platform/user_folders.h"
#include "saver/deal_file.h"
#include "settings/paths.h"

namespace orbeltool {

DealNote DescribeDeal(const orbel::TSettingsStore& store, const orbel::TSaverSetting& setting) {
  DealNote note;
  note.File = orbel::DealFilePath(orbel::platform::UserStateFolder(), store.SaverName());
  const orbel::Result<orbel::TDeal> deal =
      orbel::LoadDeal(store.Files(), note.File, setting.Pictures);
  if (!deal) {
    note.State = deal.Message() + "; the next start deals anew";
    return note;
  }
  // With Position 3 and Count 10 this reads "3 of 10 ... goes on with picture 4"; Position equal
  // to Count means the round is done.
  note.State = deal->Position == deal->Count
                   ? "round of " + std::to_string(deal->Count) +
                         " pictures complete; the next start deals a new round"
                   : std::to_string(deal->Position) + " of " + std::to_string(deal->Count) +
                         " pictures of this round shown; the next start goes on with picture " +
                         std::to_string(deal->Position + 1);
  return note;
}

std::vector<FolderNote> DescribeFolders(orbel::TSettingsStore& store) {
  std::vector<FolderNote> notes;
  orbel::IniFile* file = store.SettingsFile();
  if (!file) return notes;
  const orbel::Result<orbel::IniDocument> doc = file->Load();
  if (!doc) return notes;
  for (const std::string& key : doc->KeyNames("Pictures")) {
    const orbel::Result<std::string> path = store.ResolveItemPath(key);
    if (!path || !store.DirectoryExists(*path)) continue;
    // Only a value reading as 0 drops the item; a value that does not parse as a number keeps it.
    if (orbel::StrToInt(doc->ReadString("Pictures", key, "")) == 0) continue;
    FolderNote note{.Item = *path};
    // A fresh list per item, so each count stands as if the item came first.
    orbel::TItemList pictures;
    store.AddPictureFolder(*path, pictures, [&](const orbel::SkippedItem& s) {
      if (s.Reason == orbel::SkipReason::kBeyondBounds) ++note.LeftOut;
    });
    std::set<std::string> folders;
    // The distinct folder parts of the picture paths give the folder count.
    for (const std::string& p : pictures) folders.insert(orbel::ExtractFilePath(p));
    note.Pictures = pictures.size();
    note.Folders = folders.size();
    notes.push_back(std::move(note));
  }
  return notes;
}

}  // namespace orbeltool
