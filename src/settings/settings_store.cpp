// The settings store. Each step reads the settings file once and works on
// that snapshot; nothing keeps the file open between steps, and the only
// write puts a whole new file in place of the old one.
#include "settings/settings_store.h"

#include <algorithm>
#include <unordered_set>

#include "base/random.h"
#include "base/str_to_int.h"
#include "base/wildcard.h"
#include "settings/ini/ini_text.h"
#include "settings/paths.h"

namespace orbel {

namespace {

constexpr std::string_view kRegistryBase = "\\Software\\Marvane\\";
constexpr std::string_view kAuthoringToolKey = "\\Software\\Marvane\\OrbelPro";
constexpr std::string_view kProFolder = "C:\\Program Files\\orbel\\Screensaver Pro\\";
constexpr std::string_view kPlainFolder = "C:\\Program Files\\orbel\\Screensaver\\";
constexpr std::string_view kResourcePrefix = "(Resource) ";

constexpr ItemListKind kAllLists[] = {ItemListKind::kPictures, ItemListKind::kMusic,
                                      ItemListKind::kFlash, ItemListKind::kVideo,
                                      ItemListKind::kWeb};

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A boolean value: any integer but 0 is true; anything else gives def.
bool ReadBool(const IniDocument& doc, std::string_view section, std::string_view key, bool def) {
  const std::optional<int32_t> v = StrToInt(doc.ReadString(section, key, ""));
  return v ? *v != 0 : def;
}

// Whether a file setting says where its file is: a drive (":") or, where
// "/" separates folders, a path from the root. Anything else is a name in
// the support folder.
bool NamesItsOwnPlace(std::string_view v) {
  return v.empty() || v.find(':') != std::string_view::npos || (kSlashIsSeparator && v[0] == '/');
}

void Report(const SkipObserver& skipped, ItemListKind list, std::string item, SkipReason why) {
  if (skipped) skipped(SkippedItem{list, std::move(item), why});
}

}  // namespace

std::string_view ItemListSection(ItemListKind kind) {
  switch (kind) {
    case ItemListKind::kPictures: return "Pictures";
    case ItemListKind::kMusic: return "Music";
    case ItemListKind::kFlash: return "Flash";
    case ItemListKind::kVideo: return "Video";
    case ItemListKind::kWeb: return "Web";
  }
  return "";
}

TItemList& ItemList(TSaverSetting& setting, ItemListKind kind) {
  switch (kind) {
    case ItemListKind::kPictures: return setting.Pictures;
    case ItemListKind::kMusic: return setting.Music;
    case ItemListKind::kFlash: return setting.Flash;
    case ItemListKind::kVideo: return setting.Video;
    case ItemListKind::kWeb: break;
  }
  return setting.Web;
}

std::string_view SkipReasonText(SkipReason reason) {
  switch (reason) {
    case SkipReason::kNotFound: return "not found";
    case SkipReason::kFolderMissing: return "folder missing";
    case SkipReason::kDisabled: return "disabled";
    case SkipReason::kResourceInWeb: return "resource item, never listed in [Web]";
    case SkipReason::kNoUrl: return "no URL";
    case SkipReason::kAlreadyListed: return "already listed";
    case SkipReason::kFolderSeen: return "folder reached again through a link, taken once";
    case SkipReason::kBeyondBounds: return "beyond the sub-folder bounds";
  }
  return "";
}

TSettingsStore::TSettingsStore(platform::FileSystem& files, const platform::Registry& registry,
                               const platform::ShellNames& shell, TSaverSetting& setting)
    : files_(&files), registry_(&registry), shell_(&shell), setting_(&setting) {}

void TSettingsStore::LoadSettings(const std::string& exePath, const SkipObserver& skipped) {
  Randomize();
  LocateSettings(exePath);
  // The keys before the lists: neither depends on the other, except that
  // [Extras] decides what a folder item gives.
  ReadSettings();
  for (ItemListKind kind : kAllLists) ReadItemList(kind, skipped);
}

std::string TSettingsStore::LongDisplayName(const std::string& path) const {
  std::optional<std::string> name = shell_->DisplayName(path);
  return name ? *name : path;
}

std::string TSettingsStore::HomeDirFromRegistry() const {
  std::optional<std::string> folder =
      registry_->LocalMachineDefaultValue(std::string(kRegistryBase) + saverName_);
  if (!folder) folder = registry_->LocalMachineDefaultValue(kAuthoringToolKey);
  // The separator goes on whether or not the value ends with one.
  return folder ? *folder + "\\" : std::string();
}

void TSettingsStore::LocateSettings(const std::string& exePath) {
  for (ItemListKind kind : kAllLists) ItemList(*setting_, kind).clear();

  exeDir_ = ExtractFilePath(exePath);
  // A short 8.3 name ("SUNSET~1.SCR") would name the wrong settings file:
  // the long name is what the saver was made under.
  const bool shortName = ExtractFileName(exePath).find('~') != std::string::npos;
  saverName_ = FileBaseName(shortName ? LongDisplayName(exePath) : exePath);
  settingsFileName_ = exeDir_ + saverName_ + ".002";

  // The support folder (readme.txt, background pictures named without a
  // folder): where an installer recorded it, else the authoring tool's
  // folder. A system without a registry has nowhere to record it, so there
  // the saver's own folder, which holds what the saver ships with, is it.
  if (!registry_->Present()) {
    homeDir_ = exeDir_;
  } else {
    homeDir_ = HomeDirFromRegistry();
    if (homeDir_.size() < 3)
      homeDir_ =
          std::string(files_->DirectoryExists(std::string(kProFolder)) ? kProFolder : kPlainFolder);
  }
  setting_->TempImageFile = exeDir_ + "tempimagefile";
  if (!settingsFile_) settingsFile_.emplace(*files_, settingsFileName_);
}

IniDocument TSettingsStore::Snapshot() const {
  if (settingsFile_) {
    if (Result<IniDocument> doc = settingsFile_->Load()) return std::move(*doc);
  }
  return IniDocument::Parse("");
}

Result<std::string> TSettingsStore::ResolveItemPath(std::string_view item) const {
  std::string path;
  path.reserve(item.size());
  for (size_t i = 0; i < item.size(); ++i) {
    const bool pair = item[i] == '*' && i + 1 < item.size() && item[i + 1] == '*';
    path += pair ? '=' : item[i];
    i += pair ? 1 : 0;
  }
  const auto missing = [&](SkipReason why) {
    return Error{path + ": " + std::string(SkipReasonText(why))};
  };
  if (path.empty()) return missing(SkipReason::kNotFound);
  if (path.find("://") != std::string::npos) return path;
  if (IsPathSeparator(path.back())) {
    if (files_->DirectoryExists(path)) return path;
    return missing(SkipReason::kFolderMissing);
  }
  if (StartsWith(path, kResourcePrefix)) {
    if (files_->FileExists(path.substr(kResourcePrefix.size()))) return path;
    return missing(SkipReason::kNotFound);
  }
  if (files_->FileExists(path)) return path;
  const std::string name = ExtractFileName(path);
  for (std::string candidate : {exeDir_ + name, SubFolder(homeDir_, "sample") + name})
    if (files_->FileExists(candidate)) return candidate;
  return missing(SkipReason::kNotFound);
}

void TSettingsStore::ReadItemList(ItemListKind kind, const SkipObserver& skipped) {
  const IniDocument doc = Snapshot();
  const std::string_view section = ItemListSection(kind);
  TItemList& list = ItemList(*setting_, kind);
  // The lists are read before the keys, so the one key that changes what a
  // picture folder gives is read here, by the key reader's rule.
  const PictureFormats formats = ReadBool(doc, "Extras", "MoreFormats", false)
                                     ? PictureFormats::More
                                     : PictureFormats::Classic;
  for (const std::string& key : doc.KeyNames(section)) {
    Result<std::string> resolved = ResolveItemPath(key);
    if (!resolved) {
      // "**" never ends in a separator, so the key tells a folder item.
      const bool folder = !key.empty() && IsPathSeparator(key.back());
      Report(skipped, kind, key, folder ? SkipReason::kFolderMissing : SkipReason::kNotFound);
      continue;
    }
    std::string path = std::move(*resolved);
    // Read under the name as written: a duplicate key reads the first one's value.
    if (!ReadBool(doc, section, key, true)) {
      Report(skipped, kind, key, SkipReason::kDisabled);
      continue;
    }
    if (kind == ItemListKind::kPictures && files_->DirectoryExists(path)) {
      AddPictureFolder(path, list, skipped, formats);
      continue;
    }
    if (kind == ItemListKind::kWeb && files_->DirectoryExists(path)) {
      AddShortcutFolder(path, list, skipped);
      continue;
    }
    if (kind == ItemListKind::kWeb && StartsWith(path, kResourcePrefix)) {
      Report(skipped, kind, key, SkipReason::kResourceInWeb);
      continue;
    }
    list.push_back(std::move(path));
  }
}

void TSettingsStore::ListFiles(const std::string& folder, const std::string& mask, TItemList& list,
                               ExtensionRule extension) const {
  list = files_->ListFiles(folder, mask);
  if (extension == ExtensionRule::kKeep) return;
  for (std::string& name : list) {
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
  }
}

// What one folder item's walk has gathered so far.
struct TSettingsStore::FolderWalk {
  // Case-folded copies of what the list holds, so a large folder is not
  // compared entry by entry against a large list.
  std::unordered_set<std::string> listed;
  std::unordered_set<std::string> seenFolders;  // identities
  int32_t folders = 0;
  size_t pictures = 0;
  PictureFormats formats = PictureFormats::Classic;
};

void TSettingsStore::AddPictureFolder(const std::string& folder, TItemList& list,
                                      const SkipObserver& skipped, PictureFormats formats) const {
  if (!files_->DirectoryExists(folder)) return;
  FolderWalk walk;
  walk.formats = formats;
  for (const std::string& entry : list) walk.listed.insert(LowerAscii(entry));
  if (!setting_->SubFolders) {
    AddFolderFiles(folder, nullptr, list, walk, skipped);
    return;
  }
  WalkPictureFolder(folder, 0, list, walk, skipped);
}

void TSettingsStore::AddFolderFiles(const std::string& folder,
                                    const std::vector<std::string>* files, TItemList& list,
                                    FolderWalk& walk, const SkipObserver& skipped) const {
  TItemList names;
  for (std::string_view mask : PictureFolderMasks(walk.formats)) {
    if (files) {
      names.clear();
      for (const std::string& name : *files)
        if (MatchesMask(name, mask)) names.push_back(name);
    } else {
      ListFiles(folder, std::string(mask), names, ExtensionRule::kKeep);
    }
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      return LessTextNoCase(a, b);
    });
    for (const std::string& name : names) {
      std::string full = folder + name;
      if (!walk.listed.insert(LowerAscii(full)).second) {
        Report(skipped, ItemListKind::kPictures, full, SkipReason::kAlreadyListed);
        continue;
      }
      if (setting_->SubFolders && walk.pictures >= kMaxFolderItemPictures) {
        Report(skipped, ItemListKind::kPictures, full, SkipReason::kBeyondBounds);
        continue;
      }
      ++walk.pictures;
      list.push_back(std::move(full));
    }
  }
}

void TSettingsStore::WalkPictureFolder(const std::string& folder, int32_t depth, TItemList& list,
                                       FolderWalk& walk, const SkipObserver& skipped) const {
  // A folder that cannot be told apart is walked by its path: the depth
  // bound still ends any loop through it.
  const std::optional<std::string> id = files_->FolderIdentity(folder);
  if (!walk.seenFolders.insert(id ? "id " + *id : "path " + LowerAscii(folder)).second) {
    Report(skipped, ItemListKind::kPictures, folder, SkipReason::kFolderSeen);
    return;
  }
  if (walk.folders >= kMaxWalkedFolders) {
    Report(skipped, ItemListKind::kPictures, folder, SkipReason::kBeyondBounds);
    return;
  }
  ++walk.folders;
  // One reading of each folder for its files and its sub-folders: a tree
  // is read a quarter as often as listing each mask would.
  platform::FileSystem::FolderEntries entries = files_->ListFolder(folder);
  AddFolderFiles(folder, &entries.Files, list, walk, skipped);
  std::vector<std::string>& subFolders = entries.Folders;
  std::sort(subFolders.begin(), subFolders.end(),
            [](const std::string& a, const std::string& b) { return LessTextNoCase(a, b); });
  for (const std::string& name : subFolders) {
    const std::string sub = SubFolder(folder, name);
    if (depth >= kMaxSubFolderDepth) {
      Report(skipped, ItemListKind::kPictures, sub, SkipReason::kBeyondBounds);
      continue;
    }
    WalkPictureFolder(sub, depth + 1, list, walk, skipped);
  }
}

void TSettingsStore::AddShortcutFolder(const std::string& folder, TItemList& list,
                                       const SkipObserver& skipped) const {
  if (!files_->DirectoryExists(folder)) return;
  TItemList names;
  ListFiles(folder, "*.url", names, ExtensionRule::kKeep);
  for (const std::string& name : names) {
    const IniFile shortcut(*files_, folder + name);
    std::string url = shortcut.ReadString("InternetShortcut", "URL", "");
    if (url.empty()) {
      Report(skipped, ItemListKind::kWeb, folder + name, SkipReason::kNoUrl);
      continue;
    }
    list.push_back(std::move(url));
  }
}

void TSettingsStore::ReadSettings() {
  static const TSaverSetting kDefaults;
  const IniDocument doc = Snapshot();
  TSaverSetting& s = *setting_;

  // [Transitions] can only switch styles off: a key whose value is not a
  // true integer names style key/3.
  s.Transitions = DefaultTransitions();
  for (const std::string& key : doc.KeyNames("Transitions")) {
    if (ReadBool(doc, "Transitions", key, false)) continue;
    const std::optional<int32_t> n = StrToInt(key);
    if (!n) continue;
    const int32_t style = *n / 3;
    if (style >= 0 && style <= 127) s.Transitions.reset(static_cast<size_t>(style));
  }

  for (const SettingKey& k : SettingKeys()) {
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(s.*member)>;
          if constexpr (std::is_same_v<T, std::string>) {
            const std::string def = k.Rule == KeyRule::kBackgroundFolder
                                        ? SubFolder(homeDir_, "background")
                                        : kDefaults.*member;
            std::string v = doc.ReadString(k.Section, k.Key, def);
            if (k.Rule == KeyRule::kUnderSupportFolder && !NamesItsOwnPlace(v)) v = homeDir_ + v;
            s.*member = std::move(v);
          } else if constexpr (std::is_same_v<T, bool>) {
            s.*member = ReadBool(doc, k.Section, k.Key, kDefaults.*member);
          } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, uint8_t>) {
            const std::optional<int32_t> v = StrToInt(doc.ReadString(k.Section, k.Key, ""));
            int32_t n = v ? *v : static_cast<int32_t>(kDefaults.*member);
            if (k.Rule == KeyRule::kLow8Bits) n &= 0xFF;
            if (k.Rule == KeyRule::kCaptionPosition && (n < 1 || n > 5)) n = 0;
            if (k.Rule == KeyRule::kRange && (n < k.Min || n > k.Max))
              n = static_cast<int32_t>(kDefaults.*member);
            s.*member = static_cast<T>(n);
          }
        },
        k.Member);
  }
}

std::vector<std::pair<std::string, bool>> TSettingsStore::ListEntries(ItemListKind kind) const {
  const IniDocument doc = Snapshot();
  const std::string_view section = ItemListSection(kind);
  std::vector<std::pair<std::string, bool>> entries;
  for (std::string& key : doc.KeyNames(section)) {
    const bool on = ReadBool(doc, section, key, true);
    entries.emplace_back(std::move(key), on);
  }
  return entries;
}

Result<void> TSettingsStore::WriteSettings(const std::vector<std::string>* pictureKeys) {
  if (!settingsFile_) return Error{"no settings file: the saver's path is not known yet"};
  // A file that exists but cannot be read is never written over.
  Result<IniDocument> doc = settingsFile_->Load();
  if (!doc) return doc.Failure();
  const TSaverSetting& s = *setting_;
  for (const SettingKey& k : SettingKeys()) {
    if (k.Write != KeyWrite::kWritten) continue;
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(s.*member)>;
          if constexpr (std::is_same_v<T, std::string>) {
            doc->WriteString(k.Section, k.Key, s.*member);
          } else if constexpr (std::is_same_v<T, bool>) {
            doc->WriteString(k.Section, k.Key, s.*member ? "1" : "0");
          } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, uint8_t>) {
            doc->WriteString(k.Section, k.Key, std::to_string(static_cast<int32_t>(s.*member)));
          }
        },
        k.Member);
  }
  if (pictureKeys) {
    const std::string_view section = ItemListSection(ItemListKind::kPictures);
    const std::vector<std::string> before = doc->KeyNames(section);
    const auto listed = [](const std::vector<std::string>& keys, const std::string& key) {
      return std::any_of(keys.begin(), keys.end(),
                         [&](const std::string& k) { return ini_text::NamesEqual(k, key); });
    };
    for (const std::string& key : before)
      if (!listed(*pictureKeys, key)) doc->DeleteKey(section, key);
    for (const std::string& key : *pictureKeys)
      if (!listed(before, key)) doc->WriteString(section, key, "1");
  }
  return settingsFile_->Save(*doc);
}

TSettingsStore& SettingsStore() {
  static TSettingsStore store(platform::SystemFileSystem(), platform::SystemRegistry(),
                              platform::SystemShellNames(), SaverSetting);
  return store;
}

void LoadSettings(const std::string& exePath) { SettingsStore().LoadSettings(exePath); }

}  // namespace orbel
