// A folder item with SubFolders over the real file system, where links
// make trees that loop or reach one folder twice: every folder is taken
// once, and the walk ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "settings/settings_store.h"
#include "support/memory_file_system.h"

namespace orbel {
namespace {

namespace fs = std::filesystem;

TEST(SubFolderLinks, LoopsAndSecondWaysInAreTakenOnce) {
  const fs::path dir = fs::temp_directory_path() / ("orbel-links-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const auto file = [&](const std::string& rel) {
    fs::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel) << "x";
  };
  file("tree/a.jpg");
  file("tree/b/b.jpg");
  file("tree/c/c.jpg");
  file("elsewhere/e.jpg");
  fs::create_directory_symlink("..", dir / "tree/b/up");              // loop to the top
  fs::create_directory_symlink(dir / "tree/c", dir / "tree/b/to-c");  // c reached twice
  fs::create_directory_symlink(dir / "elsewhere", dir / "tree/d");    // a folder outside
  fs::create_directory_symlink(dir / "gone", dir / "tree/e");         // a broken link
  file("saver/Links.002");
  std::ofstream(dir / "saver/Links.002")
      << "[Pictures]\n"
      << (dir / "tree").string() << "/=1\n[Extras]\nSubFolders=1\n";

  TSaverSetting setting;
  testing::MapRegistry registry;
  registry.present = false;
  testing::MapShellNames shell;
  TSettingsStore store(platform::SystemFileSystem(), registry, shell, setting);
  std::vector<std::string> seen;
  store.LoadSettings((dir / "saver/Links.scr").string(), [&](const SkippedItem& s) {
    if (s.Reason == SkipReason::kFolderSeen) seen.push_back(s.Item);
  });
  const std::string t = (dir / "tree").string() + "/";
  EXPECT_EQ(setting.Pictures,
            (TItemList{t + "a.jpg", t + "b/b.jpg", t + "b/to-c/c.jpg", t + "d/e.jpg"}));
  // The loop back to the top, and c by its own name after the link.
  EXPECT_EQ(seen, (std::vector<std::string>{t + "b/up/", t + "c/"}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace orbel
