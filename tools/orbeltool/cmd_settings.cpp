// orbeltool settings SAVER and orbeltool check SAVER: what the settings
// store loads for a saver at that path, and which list items it leaves out
// and why. Both run the store exactly as the saver's start-up does, over the
// real file system (Linux has no registry, so the default support folders
// apply). check also names the PNG, TIFF and WebP files a saver lists but
// shows only with [Extras] MoreFormats=1.
#include <iostream>
#include <variant>

#include "codecs/picture_kind.h"
#include "command.h"
#include "extras_notes.h"
#include "saver_path.h"
#include "settings/settings_store.h"

namespace orbeltool {

namespace {

void PrintField(std::ostream& os, const orbel::TSaverSetting& s, const orbel::SettingField& f) {
  std::visit(
      [&](auto member) {
        using T = std::remove_cvref_t<decltype(s.*member)>;
        if constexpr (std::is_same_v<T, orbel::TItemList>) {
          return;  // lists follow the fields, one line per entry
        } else if constexpr (std::is_same_v<T, orbel::TTransitionSet>) {
          os << f.Name << '=';
          const char* sep = "";
          for (size_t style = 0; style < (s.*member).size(); ++style) {
            if (!(s.*member).test(style)) continue;
            os << sep << style;
            sep = ",";
          }
          os << '\n';
        } else if constexpr (std::is_same_v<T, std::string>) {
          os << f.Name << '=' << s.*member << '\n';
        } else {
          os << f.Name << '=' << static_cast<int32_t>(s.*member) << '\n';
        }
      },
      f.Member);
}

orbel::TSettingsStore NewStore(orbel::TSaverSetting& setting) {
  return orbel::TSettingsStore(orbel::platform::SystemFileSystem(),
                               orbel::platform::SystemRegistry(),
                               orbel::platform::SystemShellNames(), setting);
}

int RunSettings(const std::vector<std::string>& args) {
  const std::optional<std::string> saver = SaverPathArgument("settings", args);
  if (!saver) return kExitUsage;
  orbel::TSaverSetting setting;
  orbel::TSettingsStore store = NewStore(setting);
  store.LoadSettings(*saver);

  std::ostream& os = std::cout;
  for (const orbel::SettingField& f : orbel::SaverSettingFields()) PrintField(os, setting, f);
  for (const orbel::SettingField& f : orbel::SaverSettingFields()) {
    if (const auto* list = std::get_if<orbel::TItemList orbel::TSaverSetting::*>(&f.Member)) {
      const orbel::TItemList& entries = setting.**list;
      for (size_t i = 0; i < entries.size(); ++i)
        os << f.Name << '[' << i << "]=" << entries[i] << '\n';
    }
  }
  os << "ExeDir=" << store.ExeDir() << '\n'
     << "SaverName=" << store.SaverName() << '\n'
     << "SettingsFileName=" << store.SettingsFileName() << '\n'
     << "HomeDir=" << store.HomeDir() << '\n';
  // What the picture-choosing [Extras] keys make of this saver; nothing
  // for a saver without them.
  if (setting.NoRepeat && setting.RandomImage) {
    const DealNote deal = DescribeDeal(store, setting);
    os << "DealFile=" << deal.File << '\n' << "Deal=" << deal.State << '\n';
  }
  if (setting.SubFolders) {
    for (const FolderNote& f : DescribeFolders(store))
      os << "FolderItem[" << f.Item << "]=" << f.Pictures << " pictures from " << f.Folders
         << " folders" << (f.LeftOut ? ", " + std::to_string(f.LeftOut) + " left out" : "") << '\n';
  }
  return os.good() ? kExitOk : kExitFailure;
}

// Notes on the picture-choosing [Extras] keys the saver has on.
void ExplainExtras(orbel::TSettingsStore& store, const orbel::TSaverSetting& setting) {
  std::ostream& os = std::cerr;
  if (setting.NoRepeat && !setting.RandomImage)
    os << "orbeltool: check: note: NoRepeat=1 does nothing without RandomImage=1; the pictures "
          "come in list order\n";
  if (setting.NoRepeat && setting.RandomImage) {
    const DealNote deal = DescribeDeal(store, setting);
    if (deal.File.empty())
      os << "orbeltool: check: note: NoRepeat=1: no user state folder (HOME unset), so no deal "
            "is kept between runs\n";
    else
      os << "orbeltool: check: note: NoRepeat=1: the deal is kept in " << deal.File << ": "
         << deal.State << '\n';
  }
  if (setting.SubFolders) {
    for (const FolderNote& f : DescribeFolders(store)) {
      os << "orbeltool: check: note: [Pictures] " << f.Item << ": with its sub-folders "
         << f.Pictures << (f.Pictures == 1 ? " picture" : " pictures") << " from " << f.Folders
         << (f.Folders == 1 ? " folder" : " folders");
      if (f.LeftOut)
        os << "; " << f.LeftOut << " left out beyond the bounds (" << orbel::kMaxSubFolderDepth
           << " levels, " << orbel::kMaxWalkedFolders << " folders, "
           << orbel::kMaxFolderItemPictures << " pictures)";
      os << '\n';
    }
  }
  if (setting.Keys)
    os << "orbeltool: check: note: Keys=1: in the full-screen show Right and Left step to the "
          "next and previous picture and Space pauses; they never end the show\n";
}

// What [Extras] MoreFormats changes: without it, a PNG, TIFF or WebP file
// named in [Pictures] is listed but never shown (one line each, counted as
// skipped); with it, a note of what folders give and where WebP is read.
size_t CheckPictureFormats(const orbel::TSaverSetting& setting) {
  using orbel::PictureFormats;
  if (setting.MoreFormats) {
    std::cerr << "orbeltool: check: note: [Extras] MoreFormats=1: picture folders give";
    for (std::string_view mask : orbel::PictureFolderMasks(PictureFormats::More))
      std::cerr << ' ' << mask;
    std::cerr << "; Windows reads WebP only where the system has its codec\n";
    return 0;
  }
  size_t count = 0;
  for (const std::string& item : setting.Pictures) {
    if (orbel::PictureKindOfFileName(item, PictureFormats::Classic) ||
        !orbel::PictureKindOfFileName(item, PictureFormats::More))
      continue;
    std::cout << "[Pictures] " << item << ": shown only with [Extras] MoreFormats=1\n";
    ++count;
  }
  return count;
}

int RunCheck(const std::vector<std::string>& args) {
  const std::optional<std::string> saver = SaverPathArgument("check", args);
  if (!saver) return kExitUsage;
  orbel::TSaverSetting setting;
  orbel::TSettingsStore store = NewStore(setting);
  size_t count = 0;
  store.LoadSettings(*saver, [&](const orbel::SkippedItem& item) {
    std::cout << '[' << orbel::ItemListSection(item.List) << "] " << item.Item << ": "
              << orbel::SkipReasonText(item.Reason) << '\n';
    ++count;
  });
  count += CheckPictureFormats(setting);
  const orbel::platform::FileSystem& files = orbel::platform::SystemFileSystem();
  const orbel::Result<orbel::IniDocument> doc = store.SettingsFile()->Load();
  if (!files.FileExists(store.SettingsFileName()))
    std::cerr << "orbeltool: check: note: " << store.SettingsFileName()
              << " does not exist; the saver runs on defaults with empty lists\n";
  else if (!doc)
    std::cerr << "orbeltool: check: note: " << store.SettingsFileName() << " cannot be read ("
              << doc.Message() << "); the saver runs on defaults with empty lists\n";
  ExplainExtras(store, setting);
  std::cerr << "orbeltool: check: " << count << (count == 1 ? " item" : " items") << " skipped\n";
  return std::cout.good() ? kExitOk : kExitFailure;
}

const CommandRegistration kSettings({"settings",
                                     "settings SAVER.scr   every setting the saver would load, "
                                     "then its lists and folders",
                                     RunSettings});
const CommandRegistration kCheck(
    {"check", "check SAVER.scr      every list item that would be skipped, and why", RunCheck});

}  // namespace
}  // namespace orbeltool
