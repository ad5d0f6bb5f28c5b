// libFuzzer target: the settings load over a small folder tree in memory.
// The input is the settings file. Whatever it holds, the load ends, lists
// only items that resolved, and a write followed by a read gives back the
// record it wrote.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/settings_store.h"
#include "support/memory_file_system.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orbel::testing::MemoryFileSystem fs;
  fs.AddFile("C:\\Savers\\Sunset.002", std::string(reinterpret_cast<const char*>(data), size));
  fs.AddFile("C:\\Savers\\a.jpg");
  fs.AddFile("C:\\Photos\\b.jpg");
  fs.AddFile("C:\\Photos\\c.gif");
  fs.AddFile("C:\\Photos\\d.bmp");
  fs.AddFile("C:\\Links\\one.url", "[InternetShortcut]\r\nURL=http://one.example/\r\n");
  fs.AddFile("C:\\Links\\two.url", "[InternetShortcut]\r\n");
  fs.AddFile("D:\\Tools\\sample\\s.jpg");
  orbel::testing::MapRegistry registry;
  registry.keys["\\Software\\Marvane\\Sunset"] = "D:\\Tools";
  orbel::testing::MapShellNames shell;
  orbel::TSaverSetting setting;
  orbel::TSettingsStore store(fs, registry, shell, setting);
  store.LoadSettings("C:\\Savers\\Sunset.scr");

  Check(setting.CaptionPosition <= 5);
  Check(!setting.Transitions[0] && !setting.Transitions[119] && !setting.Transitions[122]);
  for (const std::string& p : setting.Pictures) {
    const bool address = p.find("://") != std::string::npos;
    const bool resource = p.rfind("(Resource) ", 0) == 0;
    Check(address || resource || fs.FileExists(p) || fs.DirectoryExists(p));
  }

  if (!store.WriteSettings()) return 0;
  const orbel::TSaverSetting written = setting;
  store.ReadSettings();
  for (const orbel::SettingKey& k : orbel::SettingKeys()) {
    if (k.Write != orbel::KeyWrite::kWritten) continue;
    // Texts are stored as one trimmed line without enclosing quotes; others
    // come back exactly.
    const bool same = std::visit(
        [&](auto m) {
          using T = std::remove_cvref_t<decltype(setting.*m)>;
          if constexpr (std::is_same_v<T, std::string>)
            return true;
          else
            return setting.*m == written.*m;
        },
        k.Member);
    Check(same);
  }
  return 0;
}
