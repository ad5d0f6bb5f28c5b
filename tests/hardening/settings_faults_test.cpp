// Faults of the settings file on the real Linux file system, in a folder of
// its own: the file made read-only, deleted or replaced by a folder while
// the settings dialog is open, a full disk when it writes, a file of
// garbage, and lists of 10,000 items. A write either puts the whole new
// file in place or leaves the old one byte for byte, and leaves no
// temporary file behind; a load never fails, it falls back to defaults.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/file_system.h"
#include "settings/ini/ini_document.h"
#include "settings/settings_store.h"
#include "support/memory_file_system.h"

namespace orbel {
namespace {

namespace fs = std::filesystem;

struct SaverFolder : ::testing::Test {
  fs::path dir;
  std::string exe, ini;
  testing::MapRegistry registry;
  testing::MapShellNames shell;
  TSaverSetting setting;
  TSettingsStore store{platform::SystemFileSystem(), registry, shell, setting};

  SaverFolder() {
    dir = fs::temp_directory_path() /
          ("orbel-faults-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    exe = (dir / "Sunset.scr").string();
    ini = (dir / "Sunset.002").string();
  }
  ~SaverFolder() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Write(const fs::path& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Read(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  size_t EntryCount() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
  }
};

// Writes larger than limit bytes fail with EFBIG, as on a full disk, for
// the scope of the object (the signal such a write raises is ignored).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit small = previous_;
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(SaverFolder, WriteFaultsKeepTheOldFileWhole) {
  const std::string before =
      "[Set]\r\nImageInterval=9\r\n[Pictures]\r\nbeach.jpg=1\r\n[captions]\r\nbeach.jpg=Sea\r\n";
  struct Case {
    const char* label;
    std::function<void()> fault;
    bool written;   // the write succeeds
    bool fileKept;  // the old bytes are still there
  };
  const Case cases[] = {
      {"no fault", [] {}, true, false},
      {"read-only", [&] { ::chmod(ini.c_str(), 0444); }, false, true},
      {"disk full", [] {}, false, true},  // the limit is set around the write
      {"deleted while the dialog is open", [&] { fs::remove(ini); }, true, false},
      {"replaced by a folder",
       [&] {
         fs::remove(ini);
         fs::create_directory(ini);
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::error_code ec;
    fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write, ec);
    fs::remove_all(ini, ec);
    Write(ini, before);
    store.LoadSettings(exe);
    ASSERT_EQ(setting.ImageInterval, 9);
    c.fault();
    setting.ImageInterval = 4;
    Result<void> written = Error{"not run"};
    if (std::string(c.label) == "disk full") {
      const FileSizeLimit full(before.size() + 16);
      written = store.WriteSettings();
    } else {
      written = store.WriteSettings();
    }
    EXPECT_EQ(static_cast<bool>(written), c.written) << (written ? "" : written.Message());
    EXPECT_EQ(EntryCount(), 1u) << "no temporary file is left behind";
    EXPECT_EQ(setting.ImageInterval, 4) << "the record keeps the new values";
    if (c.fileKept) {
      EXPECT_EQ(Read(ini), before);
    }
    if (!c.written) continue;
    // The file holds the new value, and (unless it was deleted) the lists
    // and captions the writer does not touch.
    const IniDocument doc = IniDocument::Parse(Read(ini));
    EXPECT_EQ(doc.ReadString("Set", "ImageInterval", ""), "4");
    const bool deleted = std::string(c.label).starts_with("deleted");
    EXPECT_EQ(doc.ReadString("captions", "beach.jpg", ""), deleted ? "" : "Sea");
  }
}

TEST_F(SaverFolder, GarbageFileLoadsTheDefaultsAndKeepsItsBytes) {
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) % 251 + 1);
  for (char& ch : garbage)
    if (ch == '[' || ch == '=') ch = '#';
  Write(ini, garbage);
  store.LoadSettings(exe);
  TSaverSetting defaults;
  testing::MemoryFileSystem empty;
  TSettingsStore fresh(empty, registry, shell, defaults);
  fresh.LoadSettings("C:\\none\\Sunset.scr");
  EXPECT_EQ(setting.ImageInterval, defaults.ImageInterval);
  EXPECT_EQ(setting.Transitions, defaults.Transitions);
  EXPECT_EQ(setting.CaptionFontName, defaults.CaptionFontName);
  EXPECT_TRUE(setting.Pictures.empty());
  ASSERT_TRUE(store.WriteSettings());
  EXPECT_EQ(Read(ini).substr(0, garbage.size()), garbage);
}

// 10,000 items: as keys of [Pictures], only the names that fit in the
// one block of key names are seen; as the pictures of one folder, every
// one is listed, in name order.
TEST_F(SaverFolder, TenThousandItems) {
  std::string section = "[Pictures]\r\n";
  std::vector<std::string> keys;
  for (int i = 0; i < 10000; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "http://pictures.example/p%05d.jpg", i);
    keys.emplace_back(name);
    section += keys.back() + "=1\r\n";
  }
  const fs::path folder = dir / "many";
  fs::create_directory(folder);
  for (int i = 9999; i >= 0; --i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%05d.jpg", i);
    Write(folder / name, "");
  }
  Write(ini, section + "[Music]\r\n" + folder.string() + "/=1\r\n");
  store.LoadSettings(exe);

  const TItemList& pictures = setting.Pictures;
  ASSERT_GT(pictures.size(), 0u);
  ASSERT_LT(pictures.size(), keys.size());
  size_t block = 1;  // the final NUL
  for (size_t i = 0; i < pictures.size(); ++i) {
    ASSERT_EQ(pictures[i], keys[i]);
    block += keys[i].size() + 1;
  }
  EXPECT_LE(block, IniDocument::kNameBlockBytes);
  EXPECT_GT(block + keys[pictures.size()].size() + 1, IniDocument::kNameBlockBytes);

  // [Music] takes a folder item as the folder itself; a [Pictures] one
  // stands for its pictures.
  EXPECT_EQ(setting.Music, TItemList{folder.string() + "/"});
  Write(ini, "[Pictures]\r\n" + folder.string() + "/=1\r\n");
  store.LoadSettings(exe);
  ASSERT_EQ(setting.Pictures.size(), 10000u);
  EXPECT_TRUE(std::is_sorted(setting.Pictures.begin(), setting.Pictures.end()));
  EXPECT_EQ(setting.Pictures.front(), (folder / "p00000.jpg").string());
}

}  // namespace
}  // namespace orbel
