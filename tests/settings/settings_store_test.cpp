// The settings store over a folder tree in memory: where the files are,
// how list sections become lists, and how keys are read and written.
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <functional>

#include "settings/ini/ini_document.h"
#include "settings/paths.h"
#include "support/memory_file_system.h"

namespace orbel {
namespace {

using testing::MapRegistry;
using testing::MapShellNames;
using testing::MemoryFileSystem;

// The settings file sits beside the executable, with the executable's base name and the extension
// ".002".
constexpr const char* kExe = "C:\\Savers\\Sunset.scr";
constexpr const char* kIni = "C:\\Savers\\Sunset.002";
// These are the home folders used when no registry value names one: the Pro folder when it exists,
// the default one otherwise.
constexpr const char* kDefaultHome = "C:\\Program Files\\orbel\\Screensaver\\";
constexpr const char* kProHome = "C:\\Program Files\\orbel\\Screensaver Pro\\";

// The store holds references to the file system, registry, shell names and setting. Those members
// are declared first, so C++ constructs them before the store's initializer uses them.
struct StoreTest : ::testing::Test {
  MemoryFileSystem fs;
  MapRegistry registry;
  MapShellNames shell;
  TSaverSetting setting;
  TSettingsStore store{fs, registry, shell, setting};
  std::vector<std::string> skipped;

  // This saver key gives every fixture test the support folder "D:\\Tools\\", which the background
  // and sample-folder paths below are built on.
  StoreTest() { registry.keys["\\Software\\Marvane\\Sunset"] = "D:\\Tools"; }

  // Each skipped item becomes "Section|item|reason", the form ListSections compares against.
  // Entries pile up across loads until a test clears skipped.
  SkipObserver Recorder() {
    return [this](const SkippedItem& s) {
      skipped.push_back(std::string(ItemListSection(s.List)) + "|" + s.Item + "|" +
                        std::string(SkipReasonText(s.Reason)));
    };
  }
  // Tests call this many times on one fixture, each time with a whole new file text, then load
  // from the executable's path with the recorder attached.
  void Load(const std::string& ini) {
    fs.AddFile(kIni, ini);
    store.LoadSettings(kExe, Recorder());
  }
};

TEST(LocateSettings, NamesAndFolders) {
  struct Case {
    const char* name;
    std::string exe;
    std::map<std::string, std::string> registry;
    std::map<std::string, std::string> shell;
    bool proFolder;
    std::string exeDir, saverName, settingsFile, homeDir;
  };
  const std::string sunset = "\\Software\\Marvane\\Sunset";
  const std::string tool = "\\Software\\Marvane\\OrbelPro";
  // The saver's own key is tried first, then the tool's, then a default home. A value of two or
  // more characters wins and gets a separator appended even when it already ends in one, so
  // "D:\\Tools\\" gives "D:\\Tools\\\\". An empty or one-character value falls to the default, and
  // an empty saver value still keeps the tool's key from being read. A short name is replaced by
  // the shell's long name, with or without its extension.
  const Case cases[] = {
      {.name = "plain",
       .exe = kExe,
       .registry = {},
       .shell = {},
       .proFolder = false,
       .exeDir = "C:\\Savers\\",
       .saverName = "Sunset",
       .settingsFile = kIni,
       .homeDir = kDefaultHome},
      {.name = "pro folder exists",
       .exe = kExe,
       .registry = {},
       .shell = {},
       .proFolder = true,
       .exeDir = "C:\\Savers\\",
       .saverName = "Sunset",
       .settingsFile = kIni,
       .homeDir = kProHome},
      {.name = "short name, long name from the shell",
       .exe = "C:\\SAVERS\\SUNSET~1.SCR",
       .registry = {},
       .shell = {{"C:\\SAVERS\\SUNSET~1.SCR", "Sunset Beach.scr"}},
       .proFolder = false,
       .exeDir = "C:\\SAVERS\\",
       .saverName = "Sunset Beach",
       .settingsFile = "C:\\SAVERS\\Sunset Beach.002",
       .homeDir = kDefaultHome},
      {.name = "shell hides the extension",
       .exe = "C:\\SAVERS\\SUNSET~1.SCR",
       .registry = {},
       .shell = {{"C:\\SAVERS\\SUNSET~1.SCR", "Sunset Beach"}},
       .proFolder = false,
       .exeDir = "C:\\SAVERS\\",
       .saverName = "Sunset Beach",
       .settingsFile = "C:\\SAVERS\\Sunset Beach.002",
       .homeDir = kDefaultHome},
      {.name = "short name, no shell answer",
       .exe = "C:\\SAVERS\\SUNSET~1.SCR",
       .registry = {},
       .shell = {},
       .proFolder = false,
       .exeDir = "C:\\SAVERS\\",
       .saverName = "SUNSET~1",
       .settingsFile = "C:\\SAVERS\\SUNSET~1.002",
       .homeDir = kDefaultHome},
      {.name = "extension text earlier in the name",
       .exe = "C:\\S\\a.scr.b.scr",
       .registry = {},
       .shell = {},
       .proFolder = false,
       .exeDir = "C:\\S\\",
       .saverName = "a",
       .settingsFile = "C:\\S\\a.002",
       .homeDir = kDefaultHome},
      {.name = "saver key",
       .exe = kExe,
       .registry = {{sunset, "D:\\Tools"}},
       .shell = {},
       .proFolder = false,
       .exeDir = "C:\\Savers\\",
       .saverName = "Sunset",
       .settingsFile = kIni,
       .homeDir = "D:\\Tools\\"},
      {.name = "saver key with a trailing separator",
       .exe = kExe,
       .registry = {{sunset, "D:\\Tools\\"}},
       .shell = {},
       .proFolder = false,
       .exeDir = "C:\\Savers\\",
       .saverName = "Sunset",
       .settingsFile = kIni,
       .homeDir = "D:\\Tools\\\\"},
      {.name = "empty saver key wins over the tool's",
       .exe = kExe,
       .registry = {{sunset, ""}, {tool, "E:\\Orbel"}},
       .shell = {},
       .proFolder = true,
       .exeDir = "C:\\Savers\\",
       .saverName = "Sunset",
       .settingsFile = kIni,
       .homeDir = kProHome},
      {.name = "tool key",
       .exe = kExe,
       .registry = {{tool, "E:\\Orbel"}},
       .shell = {},
       .proFolder = false,
       .exeDir = "C:\\Savers\\",
       .saverName = "Sunset",
       .settingsFile = kIni,
       .homeDir = "E:\\Orbel\\"},
      {.name = "a drive alone is long enough",
       .exe = kExe,
       .registry = {{sunset, "D:"}},
       .shell = {},
       .proFolder = false,
       .exeDir = "C:\\Savers\\",
       .saverName = "Sunset",
       .settingsFile = kIni,
       .homeDir = "D:\\"},
      {.name = "one character is too short",
       .exe = kExe,
       .registry = {{sunset, "D"}},
       .shell = {},
       .proFolder = false,
       .exeDir = "C:\\Savers\\",
       .saverName = "Sunset",
       .settingsFile = kIni,
       .homeDir = kDefaultHome},
      {.name = "native path",
       .exe = "/opt/savers/Sunset.scr",
       .registry = {},
       .shell = {},
       .proFolder = false,
       .exeDir = "/opt/savers/",
       .saverName = "Sunset",
       .settingsFile = "/opt/savers/Sunset.002",
       .homeDir = kDefaultHome},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    if (c.proFolder) fs.AddFolder(kProHome);
    MapRegistry registry;
    registry.keys = c.registry;
    MapShellNames shell;
    shell.names = c.shell;
    TSaverSetting setting;
    // The stale entry checks that locating the settings clears the lists already held.
    setting.Pictures = {"stale"};
    TSettingsStore store(fs, registry, shell, setting);
    store.LocateSettings(c.exe);
    EXPECT_EQ(store.ExeDir(), c.exeDir);
    EXPECT_EQ(store.SaverName(), c.saverName);
    EXPECT_EQ(store.SettingsFileName(), c.settingsFile);
    ASSERT_NE(store.SettingsFile(), nullptr);
    EXPECT_EQ(store.SettingsFile()->FileName(), c.settingsFile);
    EXPECT_EQ(store.HomeDir(), c.homeDir);
    // The temporary image file lives in the executable's folder in every case.
    EXPECT_EQ(setting.TempImageFile, c.exeDir + "tempimagefile");
    EXPECT_TRUE(setting.Pictures.empty());
  }
}

// Without a registry nothing can name the support folder, so it is the
// saver's own folder, whatever default folders exist; readme.txt and a
// background named without a folder are looked for there.
TEST(StoreWithoutRegistry, SupportFolderIsTheSaversOwn) {
  struct Case {
    const char* exe;
    const char* home;
    // The support folder's subfolders end in the home folder's separator.
    std::string background;
  };
  // An executable named without a folder gives an empty home, so the background folder has only
  // the native separator to end with.
  const std::string nativeBackground = kSlashIsSeparator ? "background/" : "background\\";
  const Case cases[] = {
      {"/opt/savers/Sunset.scr", "/opt/savers/", "/opt/savers/background/"},
      {kExe, "C:\\Savers\\", "C:\\Savers\\background\\"},
      {"Sunset.scr", "", nativeBackground},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exe);
    MemoryFileSystem fs;
    fs.AddFolder(kProHome);
    MapRegistry registry;
    // With no registry at all, even the Pro folder added above is passed over.
    registry.present = false;
    MapShellNames shell;
    TSaverSetting setting;
    TSettingsStore store(fs, registry, shell, setting);
    store.LocateSettings(c.exe);
    EXPECT_EQ(store.HomeDir(), c.home);
    // The file can only be added now, because its name comes from LocateSettings. A bare
    // background name is then joined to the home folder.
    fs.AddFile(store.SettingsFileName(), "[Set]\nBack_Image_Filename=back.jpg\n");
    store.ReadSettings();
    EXPECT_EQ(setting.Back_Image_Filename, std::string(c.home) + "back.jpg");
    EXPECT_EQ(setting.Back_Image_Path, c.background);
    // A list item whose folder is gone is looked for in the "sample" folder.
    const std::string sample = c.background.substr(0, c.background.size() - 11) + "sample" +
                               c.background.back() + "holiday.jpg";
    // The substr drops the 11 characters of "background" and its separator, so
    // "C:\\Savers\\background\\" gives "C:\\Savers\\sample\\holiday.jpg".
    fs.AddFile(sample);
    // X:\Gone does not exist, so the item is found by its file name in the sample folder.
    Result<std::string> found = store.ResolveItemPath("X:\\Gone\\holiday.jpg");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, sample);
  }
}

TEST_F(StoreTest, SettingsFileIsOpenedOnceForTheProcess) {
  store.LocateSettings(kExe);
  store.LocateSettings("C:\\Other\\Moon.scr");
  // The name follows the new executable, but the file object opened by the first call is kept.
  EXPECT_EQ(store.SettingsFileName(), "C:\\Other\\Moon.002");
  EXPECT_EQ(store.SettingsFile()->FileName(), kIni);
}

TEST_F(StoreTest, ResolveItemPath) {
  fs.AddFile("C:\\Pics\\a=b.jpg");
  fs.AddFile("C:\\Savers\\beside.jpg");
  fs.AddFile("D:\\Tools\\sample\\holiday.jpg");
  fs.AddFile("C:\\Res\\r.jpg");
  fs.AddFile("here.jpg");
  fs.AddFolder("C:\\Photos\\");
  store.LocateSettings(kExe);
  struct Case {
    std::string in;
    bool found;
    std::string out;
  };
  const Case cases[] = {
      {"C:\\Pics\\a**b.jpg", true, "C:\\Pics\\a=b.jpg"},
      {"C:\\Pics\\gone**.jpg", false, "C:\\Pics\\gone=.jpg"},
      {"C:\\Pics\\a***b.jpg", false, "C:\\Pics\\a=*b.jpg"},
      {"", false, ""},
      {"**", false, "="},
      {"http://example.com/x.jpg", true, "http://example.com/x.jpg"},
      {"C:\\Nope\\x://", true, "C:\\Nope\\x://"},
      {"C:\\Photos\\", true, "C:\\Photos\\"},
      {"C:\\Nope\\", false, "C:\\Nope\\"},
      // Without its trailing separator a folder is looked for as a file.
      {"C:\\Photos", false, "C:\\Photos"},
      {"(Resource) C:\\Res\\r.jpg", true, "(Resource) C:\\Res\\r.jpg"},
      {"(Resource) C:\\Res\\none.jpg", false, "(Resource) C:\\Res\\none.jpg"},
      {"(Resource)C:\\Res\\r.jpg", false, "(Resource)C:\\Res\\r.jpg"},
      {"here.jpg", true, "here.jpg"},
      {"X:\\Moved\\beside.jpg", true, "C:\\Savers\\beside.jpg"},
      {"holiday.jpg", true, "D:\\Tools\\sample\\holiday.jpg"},
      {"E:holiday.jpg", true, "D:\\Tools\\sample\\holiday.jpg"},
  };
  for (const Case& c : cases) {
    const Result<std::string> r = store.ResolveItemPath(c.in);
    ASSERT_EQ(r.Ok(), c.found) << c.in;
    // A failure names the path looked for.
    EXPECT_EQ(r ? *r : r.Message().substr(0, r.Message().rfind(": ")), c.out) << c.in;
  }
}

// MoreFormats only widens what a folder item lists. "h.heic" and "notes.txt" never join, and the
// explicit "b.png" is listed in every case.
TEST_F(StoreTest, TodaysFormatsJoinAFolderOnlyWithTheirKey) {
  for (const char* name : {"f.webp", "b.png", "g.jpg", "e.tiff", "A.PNG", "c.jpeg", "d.tif",
                           "h.heic", "z.bmp", "notes.txt"})
    fs.AddFile(std::string("C:\\Photos\\") + name);
  const std::string pictures = "[Pictures]\r\nC:\\Photos\\=1\r\nC:\\Photos\\b.png=1\r\n";
  const auto listed = [](std::initializer_list<const char*> names) {
    TItemList l;
    for (const char* n : names) l.push_back(std::string("C:\\Photos\\") + n);
    return l;
  };
  // Without the key a folder gives what it always gave; a PNG named on
  // its own is listed as before (and refused when it is loaded).
  for (const char* extras :
       {"", "[Extras]\r\nMoreFormats=0\r\n", "[Extras]\r\nMoreFormats=x\r\n"}) {
    // "x" is not a number, so MoreFormats keeps its default, off, just as "0" or a missing key
    // leaves it.
    Load(pictures + extras);
    EXPECT_EQ(setting.Pictures, listed({"g.jpg", "z.bmp", "b.png"})) << extras;
  }
  // Section and key names match without case. The folder now gives the classic JPEG and BMP files,
  // then ".jpeg", the two PNGs by name without case, ".tif", ".tiff" and ".webp". The explicit
  // "b.png" after the folder is listed a second time, because an explicit item is not checked
  // against files a folder listed before it.
  Load(pictures + "[extras]\r\nmoreformats=1\r\n");
  EXPECT_EQ(setting.Pictures, listed({"g.jpg", "z.bmp", "c.jpeg", "A.PNG", "b.png", "d.tif",
                                      "e.tiff", "f.webp", "b.png"}));
}

TEST_F(StoreTest, ListSections) {
  // Listed in the file system's order, not by name.
  fs.AddFile("C:\\Photos\\x.bmp");
  fs.AddFile("C:\\Photos\\b.jpg");
  fs.AddFile("C:\\Photos\\notes.txt");
  fs.AddFile("C:\\Photos\\A.jpg");
  fs.AddFile("C:\\Photos\\a.gif");
  fs.AddFile("C:\\Photos\\deep\\c.jpg");
  fs.AddFile("C:\\Res\\r.mp3");
  fs.AddFile("C:\\Savers\\song.mp3");
  fs.AddFile("C:\\Links\\one.url", "[InternetShortcut]\r\nURL=http://one.example/\r\n");
  fs.AddFile("C:\\Links\\none.url", "[InternetShortcut]\r\nIconIndex=0\r\n");
  fs.AddFile("C:\\Links\\two.URL", "[internetshortcut]\nurl = \"http://two.example/\"\n");
  // In [Pictures] the folder adds A.jpg, a.gif and x.bmp but skips b.jpg, which is already listed.
  // The later explicit "A.jpg=" is listed again, since an empty value is on. In [Music] "song.mp3"
  // is found beside the executable, and a folder item is kept as the folder itself. In [Web] a
  // folder yields the URL of each ".url" file, whatever the case of the extension, section and
  // key, and with spaces and quotes around the value dropped.
  Load(
      "[Pictures]\r\n"
      "C:\\Photos\\b.jpg=1\r\n"
      "C:\\Photos\\=1\r\n"
      "C:\\Photos\\A.jpg=\r\n"
      "C:\\Photos=1\r\n"
      "C:\\Photos\\x.bmp=0\r\n"
      "C:\\Photos\\x.bmp=yes\r\n"
      "C:\\Missing\\=1\r\n"
      "http://example.com/p.jpg=1\r\n"
      "(Resource) C:\\Res\\r.mp3=1\r\n"
      "[Music]\r\n"
      "song.mp3=1\r\n"
      "C:\\Photos\\=1\r\n"
      "(Resource) C:\\Res\\r.mp3=1\r\n"
      "gone.mp3=1\r\n"
      "[Web]\r\n"
      "C:\\Links\\=1\r\n"
      "(Resource) C:\\Res\\r.mp3=1\r\n"
      "http://three.example/=-1\r\n"
      "[Video]\r\n"
      "C:\\Photos\\=0\r\n");
  EXPECT_EQ(setting.Pictures, (TItemList{
                                  "C:\\Photos\\b.jpg",
                                  "C:\\Photos\\A.jpg",
                                  "C:\\Photos\\a.gif",
                                  "C:\\Photos\\x.bmp",
                                  "C:\\Photos\\A.jpg",
                                  "http://example.com/p.jpg",
                                  "(Resource) C:\\Res\\r.mp3",
                              }));
  EXPECT_EQ(setting.Music,
            (TItemList{"C:\\Savers\\song.mp3", "C:\\Photos\\", "(Resource) C:\\Res\\r.mp3"}));
  EXPECT_EQ(setting.Web,
            (TItemList{"http://one.example/", "http://two.example/", "http://three.example/"}));
  EXPECT_TRUE(setting.Flash.empty());
  EXPECT_TRUE(setting.Video.empty());
  // Video's skip comes before Web's although [Web] comes first in the file, so sections are read
  // in the store's own order. A resource item is refused in [Web] while [Pictures] and [Music]
  // take it.
  EXPECT_EQ(skipped, (std::vector<std::string>{
                         "Pictures|C:\\Photos\\b.jpg|already listed",
                         "Pictures|C:\\Photos|not found",
                         // Both x.bmp lines read the first one's value.
                         "Pictures|C:\\Photos\\x.bmp|disabled",
                         "Pictures|C:\\Photos\\x.bmp|disabled",
                         "Pictures|C:\\Missing\\|folder missing",
                         "Music|gone.mp3|not found",
                         "Video|C:\\Photos\\|disabled",
                         "Web|C:\\Links\\none.url|no URL",
                         "Web|(Resource) C:\\Res\\r.mp3|resource item, never listed in [Web]",
                     }));
}

// With SubFolders a folder item takes its tree: each folder's own files in
// the classic order (JPEG, GIF, BMP, each by name), then its sub-folders by
// name, depth first. Without the key (or with 0) sub-folders stay out.
TEST_F(StoreTest, SubFoldersTakeTheTreeInNameOrder) {
  // Alps holds files and a sub-folder, beach only a sub-folder with a GIF, and notes no picture at
  // all. The walk visits them in the order Alps, beach, notes, zoo.
  fs.AddFile("C:\\Photos\\b.jpg");
  fs.AddFile("C:\\Photos\\zoo\\z.jpg");
  fs.AddFile("C:\\Photos\\a.gif");
  fs.AddFile("C:\\Photos\\Alps\\x.bmp");
  fs.AddFile("C:\\Photos\\Alps\\m.jpg");
  fs.AddFile("C:\\Photos\\Alps\\inner\\i.jpg");
  fs.AddFolder("C:\\Photos\\beach\\");
  fs.AddFile("C:\\Photos\\beach\\deeper\\d.gif");
  fs.AddFile("C:\\Photos\\notes\\readme.txt");
  const std::string items =
      "[Pictures]\r\n"
      "C:\\Photos\\zoo\\z.jpg=1\r\n"
      "C:\\Photos\\=1\r\n";
  const TItemList own = {"C:\\Photos\\zoo\\z.jpg", "C:\\Photos\\b.jpg", "C:\\Photos\\a.gif"};
  struct Case {
    const char* extras;
    TItemList want;
  };
  const Case cases[] = {
      {"", own},
      {"[Extras]\r\nSubFolders=0\r\n", own},
      {"[Extras]\r\nSubFolders=1\r\n",
       {"C:\\Photos\\zoo\\z.jpg", "C:\\Photos\\b.jpg", "C:\\Photos\\a.gif",
        "C:\\Photos\\Alps\\m.jpg", "C:\\Photos\\Alps\\x.bmp", "C:\\Photos\\Alps\\inner\\i.jpg",
        "C:\\Photos\\beach\\deeper\\d.gif"}},
  };
  // With SubFolders=1 the walk reaches zoo\\z.jpg last and skips it as already listed, so the
  // explicit z.jpg keeps first place.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extras);
    // The recorder appends across loads, so each case starts with an empty record.
    skipped.clear();
    Load(items + c.extras);
    EXPECT_EQ(setting.Pictures, c.want);
    // Only the walk meets zoo\\z.jpg a second time, so the skip is checked only when sub-folders
    // are on.
    if (setting.SubFolders) {
      EXPECT_EQ(skipped,
                (std::vector<std::string>{"Pictures|C:\\Photos\\zoo\\z.jpg|already listed"}));
    }
  }
}

// The walk goes kMaxSubFolderDepth levels below the item and no further.
TEST_F(StoreTest, SubFoldersStopAtTheDepthBound) {
  std::string folder = "C:\\Deep\\";
  // One p.jpg is placed on each of kMaxSubFolderDepth + 3 levels. With a bound of 2 that is levels
  // 0 to 4, of which levels 0, 1 and 2 are listed.
  for (int level = 0; level <= kMaxSubFolderDepth + 2; ++level) {
    fs.AddFile(folder + "p.jpg");
    folder += "d\\";
  }
  Load("[Pictures]\r\nC:\\Deep\\=1\r\n[Extras]\r\nSubFolders=1\r\n");
  ASSERT_EQ(setting.Pictures.size(), static_cast<size_t>(kMaxSubFolderDepth + 1));
  // The walk reports the first folder past the bound once and does not go on to report the deeper
  // levels.
  EXPECT_EQ(skipped.size(), 1u);
  EXPECT_NE(skipped.at(0).find("beyond the sub-folder bounds"), std::string::npos);
}

// A folder item spelled with a doubled separator lists its pictures as
// folder + name, the doubled separator kept: the file systems resolve that
// spelling to the picture, and a text comparison with the plain spelling
// tells them apart, so the same picture may be listed once more.
TEST_F(StoreTest, FolderItemWithADoubledSeparator) {
  fs.AddFile("C:\\Photos\\b.jpg");
  Load(
      "[Pictures]\r\n"
      "C:\\Photos\\b.jpg=1\r\n"
      "C:\\Photos\\\\=1\r\n");
  EXPECT_EQ(setting.Pictures, (TItemList{"C:\\Photos\\b.jpg", "C:\\Photos\\\\b.jpg"}));
  for (const std::string& p : setting.Pictures) EXPECT_TRUE(fs.FileExists(p)) << p;
}

// "p.jpg" is found beside the executable. An item is off only when its value reads as the integer
// zero: decimal, "0x" or "$" hex, quoted or space-padded. Text, an empty value, "0.0" and any
// other number leave it on.
TEST_F(StoreTest, ItemFlags) {
  fs.AddFile("C:\\Savers\\p.jpg");
  struct Case {
    const char* value;
    bool listed;
  };
  const Case cases[] = {{"1", true},    {"", true},    {"yes", true}, {"-1", true},
                        {"0x0", false}, {"$0", false}, {"0", false},  {"\"0\"", false},
                        {" 0 ", false}, {"00", false}, {"0.0", true}, {"2", true}};
  for (const Case& c : cases) {
    Load(std::string("[Pictures]\np.jpg=") + c.value + "\n");
    EXPECT_EQ(setting.Pictures.size(), c.listed ? 1u : 0u) << "value " << c.value;
  }
}

// The loop reads first with no file, then with an empty one, on the same store, and both must give
// the same defaults.
TEST_F(StoreTest, MissingOrEmptyFileGivesTheDefaults) {
  for (const bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "empty file" : "no file");
    if (exists) fs.AddFile(kIni, "");
    store.LoadSettings(kExe);
    const TSaverSetting defaults;
    for (const SettingField& f : SaverSettingFields()) {
      // These two are paths derived from the folders found, not fixed defaults, so they are
      // checked separately.
      if (f.Name == "Back_Image_Path" || f.Name == "TempImageFile") continue;
      EXPECT_TRUE(std::visit([&](auto m) { return setting.*m == defaults.*m; }, f.Member))
          << f.Name;
    }
    EXPECT_EQ(setting.Back_Image_Path, "D:\\Tools\\background\\");
    // 123 styles are on by default, with style 0 and the block 119 to 122 off. The transition
    // test's "381=0" switches off style 127, so the on styles run past 123.
    EXPECT_EQ(setting.Transitions.count(), 123u);
    EXPECT_FALSE(setting.Transitions[0]);
    EXPECT_TRUE(setting.Transitions[1] && setting.Transitions[118] && setting.Transitions[123]);
    EXPECT_FALSE(setting.Transitions[119] || setting.Transitions[122]);
  }
  // The documented defaults, spelled out once.
  EXPECT_TRUE(setting.RandomImage);
  EXPECT_EQ(setting.ImageInterval, 3);
  EXPECT_EQ(setting.BackgroundColor, 0);
  EXPECT_EQ(setting.EffectSpeed2, 3);
  EXPECT_TRUE(setting.PlayMusic && setting.LoopMusic && !setting.RandomMusic);
  EXPECT_TRUE(setting.MousePress && setting.KeyboardPress && !setting.MouseMove);
  EXPECT_EQ(setting.CaptionPosition, 0);
  EXPECT_EQ(setting.CaptionFontName, "MS Sans Serif");
  EXPECT_EQ(setting.CaptionFontSize, 9);
  EXPECT_EQ(setting.CaptionFontColor, 16777215);
  EXPECT_EQ(setting.CaptionX, 10);
  EXPECT_EQ(setting.CaptionY, 10);
  EXPECT_EQ(setting.ScrName, "Screensaver Setting");
}

TEST_F(StoreTest, KeyValues) {
  struct Case {
    const char* text;
    std::function<bool(const TSaverSetting&)> check;
  };
  // Integers take decimal, "0x" or "$" hex and a sign. Trailing text, an empty value or a number
  // past the 32-bit range leaves the default. ImageSize keeps the low 8 bits (257 gives 1, -1
  // gives 255). Position reads 0 outside its values, even for 261, whose low byte is 5. A key
  // counts only in its own section, the first of two equal keys wins, quotes around a text are
  // dropped, and a bare background name is joined to the support folder.
  const Case cases[] = {
      {"[Set]\nRandomImage=yes", [](auto& s) { return s.RandomImage; }},
      {"[Set]\nRandomImage=0", [](auto& s) { return !s.RandomImage; }},
      {"[SET]\nrandomimage = 0 ", [](auto& s) { return !s.RandomImage; }},
      {"[Set]\nPlayMusic=7", [](auto& s) { return s.PlayMusic; }},
      {"[Set]\nMouseMove=-1", [](auto& s) { return s.MouseMove; }},
      {"[Set]\nImageInterval=0x10", [](auto& s) { return s.ImageInterval == 16; }},
      {"[Set]\nImageInterval=$10", [](auto& s) { return s.ImageInterval == 16; }},
      {"[Set]\nImageInterval=12abc", [](auto& s) { return s.ImageInterval == 3; }},
      {"[Set]\nImageInterval=", [](auto& s) { return s.ImageInterval == 3; }},
      {"[Set]\nImageInterval=-5", [](auto& s) { return s.ImageInterval == -5; }},
      {"[Set]\nImageInterval=2147483648", [](auto& s) { return s.ImageInterval == 3; }},
      {"[Set]\nBackgroundColor=-2147483643",
       [](auto& s) { return s.BackgroundColor == -2147483643; }},
      {"[Set]\nBackgroundColor=$FF8000", [](auto& s) { return s.BackgroundColor == 0xFF8000; }},
      {"[Set]\nImageSize=2", [](auto& s) { return s.ImageSize == 2; }},
      {"[Set]\nImageSize=256", [](auto& s) { return s.ImageSize == 0; }},
      {"[Set]\nImageSize=257", [](auto& s) { return s.ImageSize == 1; }},
      {"[Set]\nImageSize=-1", [](auto& s) { return s.ImageSize == 255; }},
      {"[Caption]\nPosition=5", [](auto& s) { return s.CaptionPosition == 5; }},
      {"[Caption]\nPosition=7", [](auto& s) { return s.CaptionPosition == 0; }},
      {"[Caption]\nPosition=-1", [](auto& s) { return s.CaptionPosition == 0; }},
      {"[Caption]\nPosition=261", [](auto& s) { return s.CaptionPosition == 0; }},
      {"[Caption]\nPosition=top", [](auto& s) { return s.CaptionPosition == 0; }},
      {"[Caption]\nFontName=\"Arial Black\"",
       [](auto& s) { return s.CaptionFontName == "Arial Black"; }},
      {"[Caption]\nFontName=", [](auto& s) { return s.CaptionFontName.empty(); }},
      {"[Set]\nFontName=Arial", [](auto& s) { return s.CaptionFontName == "MS Sans Serif"; }},
      {"[Caption]\nX=-20\nY=0x20", [](auto& s) { return s.CaptionX == -20 && s.CaptionY == 32; }},
      {"[Set]\nBack_Image_Filename=back.jpg",
       [](auto& s) { return s.Back_Image_Filename == "D:\\Tools\\back.jpg"; }},
      {"[Set]\nBack_Image_Filename=C:\\x.jpg",
       [](auto& s) { return s.Back_Image_Filename == "C:\\x.jpg"; }},
      // Built natively, where "/" separates folders: a path from the root.
      {"[Set]\nBack_Image_Filename=/pics/x.jpg",
       [](auto& s) { return s.Back_Image_Filename == "/pics/x.jpg"; }},
      {"[Set]\nBack_Image_Path=E:\\bg\\", [](auto& s) { return s.Back_Image_Path == "E:\\bg\\"; }},
      {"[Set]\nAuthor=Ann\nWebsite=http://a.example/\nScrEmail=ann@a.example",
       [](auto& s) {
         return s.Author == "Ann" && s.Website == "http://a.example/" &&
                s.ScrEmail == "ann@a.example";
       }},
      {"[Set]\nScrName=My Show\nScrName=Second", [](auto& s) { return s.ScrName == "My Show"; }},
      // [Extras]: off without the section, the same rules as the classic
      // keys, and a monitor mode outside 0 to 4 reads as the default.
      {"[Set]\nMonitors=2\nKeys=1", [](auto& s) { return s.Monitors == 0 && !s.Keys; }},
      {"[Extras]\nMonitors=4\nNoRepeat=1\nSubFolders=1\nMoreFormats=-1\nKeys=7",
       [](auto& s) {
         // Set in [Extras], every extra reads as on; -1 and 7 count as on, like any non-zero
         // number.
         return s.Monitors == 4 && s.NoRepeat && s.SubFolders && s.MoreFormats && s.Keys;
       }},
      {"[extras]\nmonitors = 3 ", [](auto& s) { return s.Monitors == 3; }},
      {"[Extras]\nMonitors=5", [](auto& s) { return s.Monitors == 0; }},
      {"[Extras]\nMonitors=-1", [](auto& s) { return s.Monitors == 0; }},
      {"[Extras]\nMonitors=two\nSubFolders=yes",
       [](auto& s) { return s.Monitors == 0 && !s.SubFolders; }},
      // Motion: off with its defaults without the keys; out of range reads
      // as the default, the range ends are taken.
      {"[Set]\nMotion=1\nMotionZoom=30",
       [](auto& s) { return !s.Motion && s.MotionZoom == 12 && s.MotionFps == 25; }},
      {"[Extras]\nMotion=1\nMotionZoom=0\nMotionFps=60",
       [](auto& s) { return s.Motion && s.MotionZoom == 0 && s.MotionFps == 60; }},
      {"[Extras]\nMotionZoom=50\nMotionFps=1",
       [](auto& s) { return !s.Motion && s.MotionZoom == 50 && s.MotionFps == 1; }},
      {"[Extras]\nMotionZoom=51\nMotionFps=0",
       [](auto& s) { return s.MotionZoom == 12 && s.MotionFps == 25; }},
      {"[Extras]\nMotionZoom=-1\nMotionFps=61\nMotion=fast",
       [](auto& s) { return !s.Motion && s.MotionZoom == 12 && s.MotionFps == 25; }},
  };
  // The cases share one store. The case with Motion=1 is followed by one that expects Motion off,
  // so each load must restore every key the new text leaves out.
  for (const Case& c : cases) {
    Load(c.text);
    EXPECT_TRUE(c.check(setting)) << c.text;
  }
}

TEST_F(StoreTest, TransitionsSwitchStylesOff) {
  struct Case {
    const char* lines;
    std::vector<int> off;  // styles switched off beyond 119-122
  };
  // Every case fits style = key / 3, rounded down: 354 gives 118, 381 gives 127 and "$c" (12)
  // gives 4. Keys 0 to 2 and 360 land on styles that are already off, and 384 changes nothing. A
  // value switches its style off unless it reads as a non-zero integer, so an empty value or "yes"
  // turns it off. The first of two equal keys wins, and a comment or a line without "=" is
  // ignored.
  const Case cases[] = {
      {"3=0", {1}},
      {"4=0", {1}},
      {"5=0", {1}},
      {"3=1", {}},
      {"3=", {1}},
      {"3=yes", {1}},
      {"3=-1", {}},
      {"360=0", {}},
      {"381=0", {127}},
      {"384=0", {}},
      {"-3=0", {}},
      {"0=0", {}},
      {"2=0", {}},
      {"abc=0", {}},
      {"0x9=0", {3}},
      {"$c=0", {4}},
      {"354=0\n6=0\n9=1", {118, 2}},
      {"6=1\n6=0", {}},
      {"; 3=0", {}},
      {"3", {}},
  };
  for (const Case& c : cases) {
    Load(std::string("[Transitions]\n") + c.lines + "\n");
    TTransitionSet want = DefaultTransitions();
    for (int style : c.off) want.reset(static_cast<size_t>(style));
    EXPECT_EQ(setting.Transitions, want) << c.lines;
  }

  std::string all = "[Transitions]\n";
  for (int key = 0; key < 400; ++key) all += std::to_string(key) + "=0\n";
  Load(all);
  EXPECT_TRUE(setting.Transitions.none());
}

// The keys the writer puts into a section, in the writer's order.
std::vector<std::string> WrittenKeys(std::string_view section) {
  std::vector<std::string> keys;
  for (const SettingKey& k : SettingKeys())
    if (k.Section == section && k.Write == KeyWrite::kWritten) keys.emplace_back(k.Key);
  return keys;
}

TEST_F(StoreTest, WriteAddsEveryEditableKeyAndKeepsTheRest) {
  const std::string before =
      "; made by hand\r\n[Pictures]\r\nC:\\a.jpg=1\r\n[Caption]\r\nPosition=7\r\n"
      "[captions]\r\na.jpg=Hello\r\n";
  // Position=7 is out of range and reads as 0, the value the writer must then put back.
  Load(before);
  EXPECT_EQ(setting.CaptionPosition, 0);
  ASSERT_TRUE(store.WriteSettings());

  const std::string after = fs.Bytes(kIni);
  const IniDocument doc = IniDocument::Parse(after);
  // Sections the file had keep their order and spelling, with "captions" kept apart from
  // "Caption". The missing [Set] is appended at the end.
  EXPECT_EQ(doc.SectionNames(),
            (std::vector<std::string>{"Pictures", "Caption", "captions", "Set"}));
  EXPECT_EQ(doc.KeyNames("Pictures"), std::vector<std::string>{"C:\\a.jpg"});
  EXPECT_EQ(doc.ReadString("captions", "a.jpg", ""), "Hello");
  EXPECT_EQ(doc.KeyNames("Set"), WrittenKeys("Set"));
  // Position kept its place; the other keys follow it in the writer's order.
  std::vector<std::string> caption = {"Position"};
  for (const std::string& k : WrittenKeys("Caption"))
    if (k != "Position") caption.push_back(k);
  EXPECT_EQ(doc.KeyNames("Caption"), caption);
  EXPECT_EQ(doc.ReadString("Caption", "Position", ""), "0");
  EXPECT_EQ(doc.ReadString("Set", "Back_Image_Path", ""), "D:\\Tools\\background\\");
  EXPECT_EQ(doc.ReadString("Set", "RandomImage", ""), "1");
  EXPECT_EQ(doc.ReadString("Caption", "FontColor", ""), "16777215");
  const std::string untouched = before.substr(0, before.find("[Caption]"));
  // Every byte before the first section the writer changes stays as it was written by hand, the
  // CRLF line ends and the comment included.
  EXPECT_EQ(after.substr(0, untouched.size()), untouched);

  // A second write changes nothing.
  ASSERT_TRUE(store.WriteSettings());
  EXPECT_EQ(fs.Bytes(kIni), after);
}

// The writer never adds [Extras] to a file, and keeps what the section
// holds, keys this build does not know included.
TEST_F(StoreTest, WriteKeepsExtrasAsTheyStand) {
  Load("[Set]\r\nImageInterval=9\r\n");
  ASSERT_TRUE(store.WriteSettings());
  // Loading a file without [Extras] and writing it must not create the section.
  EXPECT_EQ(IniDocument::Parse(fs.Bytes(kIni)).KeyNames("Extras"), std::vector<std::string>{});

  const std::string extras = "[Extras]\r\nMonitors=3\r\nFutureKey=on\r\nKeys=1\r\n";
  Load("[Set]\r\nImageInterval=9\r\n" + extras);
  // These in-memory changes are not written, so the file's [Extras] text survives as it was,
  // FutureKey included.
  setting.Monitors = 1;
  setting.Keys = false;
  ASSERT_TRUE(store.WriteSettings());
  const std::string after = fs.Bytes(kIni);
  EXPECT_NE(after.find(extras), std::string::npos) << after;
}

TEST_F(StoreTest, WrittenValuesReadBackUnchanged) {
  Load("[Set]\nAuthor=Ann\n");
  // Every field away from its default.
  for (const SettingKey& k : SettingKeys()) {
    // Each field is moved off its value by type. Booleans flip, int32 becomes -(v) - 1000 (3 gives
    // -1003), uint8 adds 3 and wraps, and a text becomes "E:\\v " plus its key, a full path that
    // no folder is joined to on reading.
    std::visit(
        [&](auto m) {
          using T = std::remove_cvref_t<decltype(setting.*m)>;
          if constexpr (std::is_same_v<T, bool>) setting.*m = !(setting.*m);
          if constexpr (std::is_same_v<T, int32_t>) setting.*m = -(setting.*m) - 1000;
          if constexpr (std::is_same_v<T, uint8_t>)
            setting.*m = static_cast<uint8_t>(setting.*m + 3);
          if constexpr (std::is_same_v<T, std::string>) setting.*m = "E:\\v " + std::string(k.Key);
        },
        k.Member);
  }
  const TSaverSetting written = setting;
  ASSERT_TRUE(store.WriteSettings());
  // The reread uses the file found by the earlier load. Keys the writer skips come back with the
  // file's values or the defaults, so they must differ from what was set.
  store.ReadSettings();
  for (const SettingKey& k : SettingKeys()) {
    const bool same = std::visit([&](auto m) { return setting.*m == written.*m; }, k.Member);
    if (k.Write == KeyWrite::kWritten)
      EXPECT_TRUE(same) << k.Key;
    else
      EXPECT_FALSE(same) << k.Key << " must not be written";
  }
  // Author is not among the written keys, so the file's own "Ann" survives the write.
  EXPECT_EQ(setting.Author, "Ann");
}

// The reader applies the text rules to texts and the integer rules to
// integers only: a rule on a row of the other kind would be dropped silently.
TEST(SettingKeys, RulesMatchTheirFieldTypes) {
  for (const SettingKey& k : SettingKeys()) {
    const bool text = std::holds_alternative<std::string TSaverSetting::*>(k.Member);
    const bool integer = std::holds_alternative<int32_t TSaverSetting::*>(k.Member) ||
                         std::holds_alternative<uint8_t TSaverSetting::*>(k.Member);
    // kPlain fits any field type. A range must hold more than one value, because Min must be
    // strictly below Max.
    switch (k.Rule) {
      case KeyRule::kPlain: break;
      case KeyRule::kLow8Bits:
      case KeyRule::kCaptionPosition: EXPECT_TRUE(integer) << k.Key; break;
      case KeyRule::kRange:
        EXPECT_TRUE(integer) << k.Key;
        EXPECT_LT(k.Min, k.Max) << k.Key;
        break;
      case KeyRule::kBackgroundFolder:
      case KeyRule::kUnderSupportFolder: EXPECT_TRUE(text) << k.Key; break;
    }
  }
}

// Writing reads the file first, so an unreadable file fails as well as a read-only one, each with
// its own message.
TEST_F(StoreTest, FailedWriteLeavesTheFileWhole) {
  const std::string before = "[Set]\r\nImageInterval=9\r\n";
  for (const bool readOnly : {true, false}) {
    SCOPED_TRACE(readOnly ? "read-only" : "unreadable");
    Load(before);
    (readOnly ? fs.readOnly : fs.unreadable).insert(kIni);
    setting.ImageInterval = 4;
    const Result<void> written = store.WriteSettings();
    ASSERT_FALSE(written);
    EXPECT_EQ(written.Message(), std::string(readOnly ? "cannot write " : "cannot read ") + kIni);
    EXPECT_EQ(fs.Bytes(kIni), before);
    // The in-memory value survives the failure, so a later write can still save it.
    EXPECT_EQ(setting.ImageInterval, 4);
    fs.readOnly.clear();
    fs.unreadable.clear();
  }
  // The loads add the file without raising the count, so zero shows that neither failed write
  // replaced it.
  EXPECT_EQ(fs.replaceCount, 0);
}

TEST_F(StoreTest, WriteCreatesAMissingFile) {
  // The folder exists but the settings file does not, so the load falls to the defaults and the
  // write must create the file.
  fs.AddFolder("C:\\Savers");
  store.LoadSettings(kExe);
  ASSERT_TRUE(store.WriteSettings());
  const IniDocument doc = IniDocument::Parse(fs.Bytes(kIni));
  // A new file gets only [Set] and [Caption], in that order, with no list sections and no
  // [Extras].
  EXPECT_EQ(doc.SectionNames(), (std::vector<std::string>{"Set", "Caption"}));
  EXPECT_EQ(doc.ReadString("Caption", "FontName", ""), "MS Sans Serif");
}

TEST_F(StoreTest, ListFilesAndDisplayNames) {
  fs.AddFile("C:\\Music\\b.mp3");
  fs.AddFile("C:\\Music\\a.tar.MP3");
  fs.AddFile("C:\\Music\\noext");
  fs.AddFile("C:\\Music\\sub\\c.mp3");
  TItemList names = {"stale"};
  // The stale entry is dropped, so the list is replaced, not appended to. Only the folder's own
  // files are listed, in the file system's order, whether or not the folder has its trailing
  // separator.
  store.ListFiles("C:\\Music", "*", names, ExtensionRule::kDrop);
  // kDrop cuts only the final extension, so "a.tar.MP3" gives "a.tar", and "noext" stays whole.
  EXPECT_EQ(names, (TItemList{"b", "a.tar", "noext"}));
  store.ListFiles("C:\\Music\\", "*.mp3", names, ExtensionRule::kKeep);
  // The mask matches the extension without case, so "a.tar.MP3" passes "*.mp3".
  EXPECT_EQ(names, (TItemList{"b.mp3", "a.tar.MP3"}));

  shell.names["C:\\SAVERS\\SUNSET~1.SCR"] = "Sunset Beach.scr";
  EXPECT_EQ(store.LongDisplayName("C:\\SAVERS\\SUNSET~1.SCR"), "Sunset Beach.scr");
  // Without a shell answer, the path comes back as given.
  EXPECT_EQ(store.LongDisplayName("C:\\x.scr"), "C:\\x.scr");
}

}  // namespace
}  // namespace orbel
