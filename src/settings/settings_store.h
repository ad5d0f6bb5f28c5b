// The settings store: finds a saver's settings file and support folder,
// builds the item lists from the list sections, reads every option into the
// settings record and writes the editable ones back.
//
// The store reaches the system only through the file-system, registry and
// shell interfaces it is given, so tests run it over a folder tree in
// memory. The process-wide store (SettingsStore()) works on the real ones
// and on SaverSetting.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "codecs/picture_kind.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "platform/shell_names.h"
#include "settings/ini/ini_file.h"
#include "settings/saver_setting.h"

namespace orbel {

// The list sections, in the order LoadSettings reads them.
enum class ItemListKind : uint8_t { kPictures, kMusic, kFlash, kVideo, kWeb };
std::string_view ItemListSection(ItemListKind kind);
TItemList& ItemList(TSaverSetting& setting, ItemListKind kind);

// Why an item of a list section is not in its list.
enum class SkipReason : uint8_t {
  kNotFound,       // no such file, in place, beside the saver or in the sample folder
  kFolderMissing,  // a folder item ("...\") whose folder does not exist
  kDisabled,       // its value is 0
  kResourceInWeb,  // a "(Resource) " item, which [Web] never lists
  kNoUrl,          // a shortcut file of a [Web] folder without an address
  kAlreadyListed,  // a file of a [Pictures] folder that an earlier item listed
  kFolderSeen,     // with SubFolders: a folder reached again (through a link), taken once
  kBeyondBounds,   // with SubFolders: a folder or picture past the walk's bounds
};

// The bounds of one folder item's walk with SubFolders: sub-folders are
// taken down to kMaxSubFolderDepth levels below the item, at most
// kMaxWalkedFolders folders (the item's own included) and
// kMaxFolderItemPictures pictures; what lies beyond is left out (and
// reported as kBeyondBounds). They keep a folder item that names a whole
// disk, or a tree that links make endless, from stalling the saver's start.
inline constexpr int32_t kMaxSubFolderDepth = 16;
inline constexpr int32_t kMaxWalkedFolders = 10000;
inline constexpr size_t kMaxFolderItemPictures = 200000;
std::string_view SkipReasonText(SkipReason reason);

struct SkippedItem {
  ItemListKind List;
  std::string Item;  // the key as written, or the file a folder item names
  SkipReason Reason;
};
using SkipObserver = std::function<void(const SkippedItem&)>;

enum class ExtensionRule : uint8_t { kKeep, kDrop };

class TSettingsStore {
 public:
  TSettingsStore(platform::FileSystem& files, const platform::Registry& registry,
                 const platform::ShellNames& shell, TSaverSetting& setting);

  // The whole load for the executable at exePath: seeds the random
  // generator, locates the files, reads the keys, builds the five lists.
  // skipped (optional) hears of every list item that is left out.
  void LoadSettings(const std::string& exePath, const SkipObserver& skipped = {});

  void LocateSettings(const std::string& exePath);
  void ReadItemList(ItemListKind kind, const SkipObserver& skipped = {});
  // Reads every key into the record, the lists and TempImageFile excepted.
  void ReadSettings();
  // Writes the keys the settings dialog edits, all at once: the new file is
  // complete before it replaces the old one. A failure leaves the file as
  // it was (unreadable, read-only, not writable); the saver ignores it.
  // With pictureKeys, [Pictures] is left holding exactly those items in the
  // same write: the others' lines go, new ones are added switched on, and
  // those already there keep their lines and values.
  Result<void> WriteSettings(const std::vector<std::string>* pictureKeys = nullptr);
  // The items of a list section as the file holds them: each key as
  // written, in file order, and whether its value switches it on.
  std::vector<std::pair<std::string, bool>> ListEntries(ItemListKind kind) const;

  // The path an item of a list section stands for: "**" in it stands for
  // "=", and a file that is not where the item says may be found beside the
  // saver or in the sample folder. A failure when the item does not exist;
  // its message names the path looked for.
  Result<std::string> ResolveItemPath(std::string_view item) const;
  // The pictures of a folder item: for each of PictureFolderMasks(formats)
  // in turn, its files of that mask in name order, each path once in the
  // list. With the record's SubFolders, then those of its sub-folders in
  // name order, each folder's own files before its sub-folders, within the
  // walk's bounds; a folder reached twice (through links or junctions) is
  // taken once.
  void AddPictureFolder(const std::string& folder, TItemList& list,
                        const SkipObserver& skipped = {},
                        PictureFormats formats = PictureFormats::Classic) const;
  void AddShortcutFolder(const std::string& folder, TItemList& list,
                         const SkipObserver& skipped = {}) const;
  // Names of the files in folder that match mask, in the file system's
  // order, without folder and, with kDrop, cut before their last ".".
  void ListFiles(const std::string& folder, const std::string& mask, TItemList& list,
                 ExtensionRule extension) const;
  bool DirectoryExists(const std::string& path) const { return files_->DirectoryExists(path); }
  // The file system the store reads, for the files beside the settings
  // (the read-me the settings dialog shows).
  const platform::FileSystem& Files() const { return *files_; }
  // The shell's display name of path, or path itself when there is none.
  std::string LongDisplayName(const std::string& path) const;

  const std::string& ExeDir() const { return exeDir_; }
  const std::string& SaverName() const { return saverName_; }
  const std::string& SettingsFileName() const { return settingsFileName_; }
  const std::string& HomeDir() const { return homeDir_; }
  // Opened by the first LocateSettings and never replaced.
  IniFile* SettingsFile() { return settingsFile_ ? &*settingsFile_ : nullptr; }
  TSaverSetting& Setting() { return *setting_; }

 private:
  std::string HomeDirFromRegistry() const;
  struct FolderWalk;
  // files: every file of the folder, read once, for the masks to pick
  // from; null to have the file system list each mask.
  void AddFolderFiles(const std::string& folder, const std::vector<std::string>* files,
                      TItemList& list, FolderWalk& walk, const SkipObserver& skipped) const;
  void WalkPictureFolder(const std::string& folder, int32_t depth, TItemList& list,
                         FolderWalk& walk, const SkipObserver& skipped) const;
  IniDocument Snapshot() const;

  platform::FileSystem* files_;
  const platform::Registry* registry_;
  const platform::ShellNames* shell_;
  TSaverSetting* setting_;
  std::string exeDir_, saverName_, settingsFileName_, homeDir_;
  std::optional<IniFile> settingsFile_;
};

// The process's store, over the real system and SaverSetting.
TSettingsStore& SettingsStore();

// The whole load of the process's store, as the start-up calls it.
void LoadSettings(const std::string& exePath);

}  // namespace orbel
