// libFuzzer target: Internet shortcut files (.url) as a [Web] folder item
// brings them into its list. The input, cut at NUL bytes, is up to four
// shortcut files in one folder. Whatever they hold, the load ends and the
// list holds exactly the non-empty addresses the files give, in folder
// order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "settings/ini/ini_document.h"
#include "settings/settings_store.h"
#include "support/memory_file_system.h"

using orbel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  orbel::testing::MemoryFileSystem fs;
  fs.AddFile("C:\\Savers\\Sunset.002", "[Web]\r\nC:\\Links\\=1\r\n");
  std::vector<std::string> expected;
  for (int i = 0; i < 4 && !rest.empty(); ++i) {
    const size_t cut = rest.find('\0');
    const std::string file(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    fs.AddFile("C:\\Links\\link" + std::to_string(i) + ".url", file);
    std::string url = orbel::IniDocument::Parse(file).ReadString("InternetShortcut", "URL", "");
    if (!url.empty()) expected.push_back(std::move(url));
  }
  orbel::testing::MapRegistry registry;
  orbel::testing::MapShellNames shell;
  orbel::TSaverSetting setting;
  orbel::TSettingsStore store(fs, registry, shell, setting);
  store.LoadSettings("C:\\Savers\\Sunset.scr");
  Check(setting.Web == expected);
  return 0;
}
