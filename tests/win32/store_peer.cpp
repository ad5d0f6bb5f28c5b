// The settings store's Windows layer under a real (Wine) system:
// store_peer FOLDER runs the checks in FOLDER (an empty folder) and prints
// one line per failed check, then "ok" or "failed". The registry key
// HKLM\Software\Marvane\StorePeer must hold the default value "D:\Tools",
// ...\StorePeerNumber a number as its default value and ...\StorePeerEmpty
// no default value; ...\StorePeerMissing must not exist.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/registry.h"
#include "settings/settings_store.h"
#include "support/path_spellings.h"

namespace {

// Incremented by each failed Check; main turns any nonzero count into "failed" and exit code 1.
int failures = 0;

// Prints only failures, so a clean run prints nothing before the final "ok".
void Check(bool ok, const char* what) {
  if (ok) return;
  std::printf("FAIL: %s\n", what);
  ++failures;
}

// Takes its argument by value and sorts the copy, so listings can be compared without relying on
// the order ListFiles returns.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The folder must start empty: the listing check below expects exactly one file, "s.002", which
// shows that ReplaceFile leaves no temporary file behind.
void FileChecks(const std::string& dir) {
  orbel::platform::FileSystem& fs = orbel::platform::SystemFileSystem();
  const std::string p = dir + "\\s.002";
  Check(!fs.ReadFile(p), "a missing file reads as nothing");
  Check(fs.ReplaceFile(p, "[Set]\r\n"), "replace creates the file");
  Check(fs.ReadFile(p) == std::string("[Set]\r\n"), "created bytes");
  // The replacement holds a NUL byte, so a reader or writer that stops at the first NUL fails
  // here.
  Check(fs.ReplaceFile(p, std::string("a\0b", 3)), "replace an existing file");
  Check(fs.ReadFile(p) == std::string("a\0b", 3), "replaced bytes");
  Check(fs.ListFiles(dir, "*") == std::vector<std::string>{"s.002"}, "no temporary file left");

  SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_READONLY);
  Check(!fs.ReplaceFile(p, "new"), "a read-only file is not replaced");
  Check(fs.ReadFile(p) == std::string("a\0b", 3), "a read-only file keeps its bytes");
  // Clears the read-only flag, so the file can be replaced and removed later.
  SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_NORMAL);
  Check(!fs.ReplaceFile(dir + "\\none\\x.002", "x"), "no file in a missing folder");

  CreateDirectoryA((dir + "\\pics").c_str(), nullptr);
  // A folder whose name matches "*.jpg", so the listing below shows that folders are skipped.
  CreateDirectoryA((dir + "\\pics\\d.jpg").c_str(), nullptr);
  for (const char* name : {"a.jpg", "B.JPG", "c.gif", "h.jpg"})
    fs.ReplaceFile(dir + "\\pics\\" + name, "");
  SetFileAttributesA((dir + "\\pics\\h.jpg").c_str(), FILE_ATTRIBUTE_HIDDEN);
  // Sorted in byte order, so "B.JPG" comes before "a.jpg". The hidden "h.jpg" must appear, and
  // "c.gif" and the folder "d.jpg" must not.
  Check(Sorted(fs.ListFiles(dir + "\\pics", "*.jpg")) ==
            std::vector<std::string>{"B.JPG", "a.jpg", "h.jpg"},
        "listing: files only, any case, hidden included");
  Check(fs.ListFiles(dir + "\\pics\\", "*.gif") == std::vector<std::string>{"c.gif"},
        "listing a folder given with its separator");
  Check(fs.ListFiles(dir + "\\none", "*").empty(), "listing a missing folder");
  Check(fs.FileExists(dir + "\\pics\\a.jpg") && !fs.FileExists(dir + "\\pics\\d.jpg"),
        "FileExists is for files only");
  Check(fs.DirectoryExists(dir + "\\pics\\d.jpg") && fs.DirectoryExists(dir + "\\pics\\") &&
            !fs.DirectoryExists(dir + "\\pics\\a.jpg"),
        "DirectoryExists is for folders only");
}

// Relies on the registry keys named in the file's header comment being set before the run.
void RegistryChecks() {
  const orbel::platform::Registry& r = orbel::platform::SystemRegistry();
  Check(r.LocalMachineDefaultValue("\\Software\\Marvane\\StorePeer") ==
            std::optional<std::string>("D:\\Tools"),
        "registry: text default value");
  Check(r.LocalMachineDefaultValue("Software\\Marvane\\StorePeer") ==
            std::optional<std::string>("D:\\Tools"),
        "registry: key without its leading separator");
  // A default value that is a number, and a key with no default value, both read as empty text,
  // not as missing; only a missing key gives no value.
  Check(r.LocalMachineDefaultValue("\\Software\\Marvane\\StorePeerNumber") ==
            std::optional<std::string>(""),
        "registry: a number as default value reads as empty text");
  Check(r.LocalMachineDefaultValue("\\Software\\Marvane\\StorePeerEmpty") ==
            std::optional<std::string>(""),
        "registry: no default value reads as empty text");
  Check(!r.LocalMachineDefaultValue("\\Software\\Marvane\\StorePeerMissing"),
        "registry: a missing key");
}

// The file holds a [Pictures] list and Position=7. LoadSettings takes the support folder from the
// registry and the settings file from the saver's path, "StorePeer.scr" giving "StorePeer.002".
void StoreChecks(const std::string& dir) {
  orbel::platform::FileSystem& fs = orbel::platform::SystemFileSystem();
  const std::string ini = dir + "\\StorePeer.002";
  fs.ReplaceFile(ini, "[Pictures]\r\npics\\=1\r\n[Caption]\r\nPosition=7\r\n");
  orbel::TSaverSetting setting;
  orbel::TSettingsStore store(fs, orbel::platform::SystemRegistry(),
                              orbel::platform::SystemShellNames(), setting);
  store.LoadSettings(dir + "\\StorePeer.scr");
  Check(store.HomeDir() == "D:\\Tools\\", "store: support folder from the registry");
  Check(store.SettingsFileName() == ini, "store: settings file beside the saver");
  setting.ImageInterval = 8;
  Check(store.WriteSettings().Ok(), "store: write");
  const orbel::Result<std::string> written = fs.ReadFile(ini);
  // The write must store ImageInterval=8 and Position=0, although the file held Position=7, and
  // must keep the [Pictures] section unchanged at the very start.
  Check(written && written->find("ImageInterval=8\r\n") != std::string::npos &&
            written->find("Position=0\r\n") != std::string::npos &&
            written->rfind("[Pictures]\r\npics\\=1\r\n", 0) == 0,
        "store: written keys, untouched list");

  // A write to a read-only file must fail and leave the file exactly as the previous successful
  // write left it.
  SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_READONLY);
  setting.ImageInterval = 9;
  Check(!store.WriteSettings(), "store: a read-only file is not written");
  Check(written && fs.ReadFile(ini) == *written, "store: a read-only file keeps its bytes");
  SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The spellings the tests' in-memory file system treats as one file must
// reach the file on the real system too.
void SpellingChecks(const std::string& dir) {
  orbel::platform::FileSystem& fs = orbel::platform::SystemFileSystem();
  CreateDirectoryA((dir + "\\Photos").c_str(), nullptr);
  Check(fs.ReplaceFile(dir + "\\Photos\\b.jpg", "picture"), "spellings: the file is made");
  // Every spelling that the tests' in-memory file system treats as the one file must find it and
  // read its bytes.
  for (const auto& s : orbel::testing::FileSpellings(dir, '\\')) {
    const std::string what = std::string("spellings: file, ") + s.what + ": " + s.path;
    Check(fs.FileExists(s.path), what.c_str());
    Check(fs.ReadFile(s.path) == std::string("picture"), what.c_str());
  }
  for (const auto& s : orbel::testing::FolderSpellings(dir, '\\')) {
    const std::string what = std::string("spellings: folder, ") + s.what + ": " + s.path;
    Check(fs.DirectoryExists(s.path), what.c_str());
    Check(fs.ListFiles(s.path, "*.jpg") == std::vector<std::string>{"b.jpg"}, what.c_str());
  }
  // Spellings that must miss: no file exists there and nothing reads.
  for (const auto& s : orbel::testing::MissSpellings(dir, '\\')) {
    const std::string what = std::string("spellings: misses, ") + s.what + ": " + s.path;
    Check(!fs.FileExists(s.path) && !fs.ReadFile(s.path), what.c_str());
  }
}

}  // namespace

// The order of the checks matters. FileChecks runs first because its listing of the whole folder
// expects only "s.002"; StoreChecks and SpellingChecks add files and folders to the same folder.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("usage: store_peer FOLDER\n");
    return 2;
  }
  const std::string dir = argv[1];
  FileChecks(dir);
  RegistryChecks();
  StoreChecks(dir);
  SpellingChecks(dir);
  std::printf(failures ? "failed\n" : "ok\n");
  return failures ? 1 : 0;
}
