// orbeltool settings SAVER: what the settings store loads for a saver at
// that path, run exactly as the saver's start-up runs it, over the real file
// system (Linux has no registry, so the default support folders apply).
#include <iostream>
#include <variant>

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

const CommandRegistration kSettings({"settings",
                                     "settings SAVER.scr   every setting the saver would load, "
                                     "then its lists and folders",
                                     RunSettings});

}  // namespace
}  // namespace orbeltool
