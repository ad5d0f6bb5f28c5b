/*
 * Works out a saver folder's install plan. PlanPack checks the single .scr engine, and an optional
 * mpegdll.dll, by the machine field of their PE headers. It then walks the settings file's list
 * sections, the splash picture and the background picture. Each item that resolves to a file
 * inside the folder is registered with SupportFiles under a sample or background target, and its
 * key or value is rewritten to that name; any other item is kept and noted. InFolder switches the
 * current folder to the saver's while the store resolves items, and restores it when PlanPack
 * returns.
 */
#include "pack_plan.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "pack_names.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "platform/shell_names.h"
#include "settings/ini/ini_document.h"
#include "settings/saver_setting.h"
#include "settings/settings_store.h"

namespace orbeltool {

namespace fs = std::filesystem;

namespace {

orbel::Result<std::string> ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // in fails only when the file cannot be opened. An empty file reads as empty text, because the
  // failbit from copying no characters is set on bytes, not on in.
  if (!in) return orbel::Error{"cannot read " + path.string()};
  return bytes.str();
}

// The folder's files whose names end with ext (any letter case).
std::vector<fs::path> FilesEnding(const fs::path& folder, const std::string& ext) {
  std::vector<fs::path> found;
  std::error_code ec;
  // A folder that cannot be listed gives an empty list through ec rather than an exception. Names
  // are compared after FoldedName, so ext must be lower case.
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    if (e.is_regular_file(ec) && FoldedName(e.path().filename().string()).ends_with(ext))
      found.push_back(e.path());
  }
  // Sorting keeps the result independent of the order in which the directory lists its entries.
  std::sort(found.begin(), found.end());
  return found;
}

// Whether path lies inside folder (both made canonical: a link out of the
// folder is outside it).
bool Inside(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  // weakly_canonical resolves links and ".." in the part of the path that exists, so folder must
  // be canonical as well; PlanPack passes it through fs::canonical.
  const fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return false;
  const fs::path rel = p.lexically_relative(folder);
  // A path with no common root gives an empty relative path, and one that climbs out starts with
  // "..": both count as outside. The folder itself gives "." and counts as inside.
  return !rel.empty() && *rel.begin() != "..";
}

// Collects the support files by target, refusing two different files that
// would land on one name (Windows names ignore letter case).
class SupportFiles {
 public:
  // The map is keyed by the folded target, so "sample\A.jpg" and "sample\a.jpg" collide. The same
  // canonical source added twice is kept once, without an error.
  orbel::Result<void> Add(const fs::path& source, const std::string& folder,
                          const std::string& name) {
    if (orbel::Result<void> ok = CheckWindowsName(name); !ok)
      return orbel::Error{"cannot install " + source.string() + ": " + ok.Message()};
    const std::string target = folder.empty() ? name : folder + "\\" + name;
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(source, ec);
    auto [it, added] = files_.emplace(FoldedName(target), PackFile{canonical.string(), target});
    if (!added && it->second.Source != canonical.string())
      return orbel::Error{"two files would install as " + target + ": " + it->second.Source +
                          " and " + canonical.string()};
    return {};
  }
  // std::map orders by the folded key, so the result is sorted by target with letter case ignored.
  std::vector<PackFile> Sorted() const {
    std::vector<PackFile> out;
    for (const auto& [key, file] : files_) out.push_back(file);
    return out;
  }

 private:
  std::map<std::string, PackFile> files_;
};

// An item as a list section writes it: "=" stands as "**".
std::string ItemKey(const std::string& name) {
  std::string out;
  // For example, "a=b.jpg" becomes "a**b.jpg".
  for (const char c : name) out += c == '=' ? std::string("**") : std::string(1, c);
  return out;
}

// Runs the store's item rule from the saver's folder, as the saver started
// there resolves it (a relative item is first looked for in the current
// folder).
class InFolder {
 public:
  // The current folder is saved before it is changed, so the destructor can go back to it. If it
  // could not be read, old_ is empty and the destructor leaves the folder as it is.
  explicit InFolder(const fs::path& folder) {
    std::error_code ec;
    old_ = fs::current_path(ec);
    fs::current_path(folder, ec);
  }
  ~InFolder() {
    std::error_code ec;
    if (!old_.empty()) fs::current_path(old_, ec);
  }
  // Copying is disabled so that only one object restores the folder.
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path old_;
};

// The settings sections whose keys are item names, walked in this order.
constexpr std::array<const char*, 5> kListSections = {"Pictures", "Music", "Flash", "Video", "Web"};

}  // namespace

// The 32-bit little-endian offset at 0x3C of the DOS header gives the position of the "PE\0\0"
// signature. The 16-bit machine field follows it.
orbel::Result<EngineBits> ExecutableBits(const std::string& bytes) {
  auto u16 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
  };
  if (bytes.size() < 0x40 || bytes[0] != 'M' || bytes[1] != 'Z')
    return orbel::Error{"not a Windows executable"};
  const uint32_t pe = u16(0x3C) | u16(0x3E) << 16;
  // pe is compared with the size first, so the subtraction cannot wrap. At least 6 bytes must
  // follow pe, which covers the signature and the machine field read at pe+4 and pe+5.
  if (pe > bytes.size() || bytes.size() - pe < 6 || bytes.compare(pe, 4, std::string("PE\0\0", 4)))
    return orbel::Error{"not a Windows executable"};
  // In the PE machine field, 0x014C is x86 and 0x8664 is x86-64; any other machine fails.
  switch (u16(pe + 4)) {
    case 0x014C: return EngineBits::k32;
    case 0x8664: return EngineBits::k64;
    default: return orbel::Error{"built for a machine other than x86 or x86-64"};
  }
}

orbel::Result<PackPlan> PlanPack(const std::string& folderArg) {
  std::error_code ec;
  const fs::path folder = fs::canonical(folderArg, ec);
  // fs::canonical fails on a missing path, so a missing path and one that is not a folder give the
  // same error. This canonical folder is what Inside compares against.
  if (ec || !fs::is_directory(folder)) return orbel::Error{"no saver folder " + folderArg};

  PackPlan plan;
  // .scr is matched in any letter case. None or several engines fail, because Name is taken from
  // the engine's stem.
  const std::vector<fs::path> engines = FilesEnding(folder, ".scr");
  if (engines.size() != 1)
    return orbel::Error{folder.string() + " holds " + std::to_string(engines.size()) +
                        " .scr files; a saver folder holds one, its engine"};
  plan.Engine = engines[0].string();
  plan.Name = engines[0].stem().string();
  // Checking NAME.scr also rejects a stem that is a device name, such as "con", or one ending in a
  // blank.
  if (orbel::Result<void> ok = CheckWindowsName(plan.Name + ".scr"); !ok)
    return orbel::Error{"the saver's name cannot be installed: " + ok.Message()};

  orbel::Result<std::string> engineBytes = ReadWhole(plan.Engine);
  if (!engineBytes) return engineBytes.Failure();
  orbel::Result<EngineBits> bits = ExecutableBits(*engineBytes);
  if (!bits) return orbel::Error{plan.Engine + ": " + bits.Message()};
  plan.Bits = *bits;

  // Only a file named mpegdll.dll, in any letter case, counts. One built for a different machine
  // than the engine stops the pack.
  for (const fs::path& dll : FilesEnding(folder, ".dll")) {
    if (FoldedName(dll.filename().string()) != "mpegdll.dll") continue;
    orbel::Result<std::string> dllBytes = ReadWhole(dll);
    if (!dllBytes) return dllBytes.Failure();
    orbel::Result<EngineBits> dllBits = ExecutableBits(*dllBytes);
    if (!dllBits) return orbel::Error{dll.string() + ": " + dllBits.Message()};
    if (*dllBits != plan.Bits)
      return orbel::Error{dll.string() + " is built for another machine than " + plan.Engine};
    plan.Mpegdll = dll.string();
  }

  // NAME.002 uses the engine's stem exactly as written, so on a case-sensitive file system the
  // letter case must match.
  const fs::path settingsPath = folder / (plan.Name + ".002");
  if (!fs::is_regular_file(settingsPath, ec))
    return orbel::Error{"no settings file " + settingsPath.string()};
  orbel::Result<std::string> settingsBytes = ReadWhole(settingsPath);
  if (!settingsBytes) return settingsBytes.Failure();
  orbel::IniDocument doc = orbel::IniDocument::Parse(*settingsBytes);

  orbel::TSaverSetting setting;
  orbel::TSettingsStore store(orbel::platform::SystemFileSystem(),
                              orbel::platform::SystemRegistry(),
                              orbel::platform::SystemShellNames(), setting);
  // The store learns where the engine is before any item is resolved, so items resolve as they
  // would for a saver started from this folder.
  store.LocateSettings((folder / engines[0].filename()).string());
  // This stays in force until PlanPack returns, on every return path below.
  const InFolder here(folder);
  SupportFiles support;

  // A file the saver finds in its folder: installed in the support folder's
  // sample folder, where the installed saver looks for an item by its file
  // name.
  auto sampleItem = [&](const std::string& item) -> orbel::Result<std::string> {
    // An item that does not resolve, or that resolves outside folder, keeps its text and adds a
    // note; neither case fails the pack.
    orbel::Result<std::string> path = store.ResolveItemPath(item);
    if (!path || !Inside(*path, folder)) {
      plan.Notes.push_back("left as written: " + item +
                           (path ? " (outside the saver's folder)" : " (not found)"));
      return item;
    }
    // Only the file name goes into the settings. An item resolving to folder/pics/a.jpg becomes
    // "a.jpg", installed as sample\a.jpg. Two different files with one name fail in support.Add.
    const std::string name = fs::path(*path).filename().string();
    if (orbel::Result<void> ok = support.Add(*path, "sample", name); !ok) return ok.Failure();
    return name;
  };

  for (const char* section : kListSections) {
    for (const std::string& key : doc.KeyNames(section)) {
      // Web addresses and resource items are not files in the folder, so they are noted and left.
      if (key.find("://") != std::string::npos || key.starts_with("(Resource) ")) {
        plan.Notes.push_back(std::string("left as written: ") + key);
        continue;
      }
      // A key ending in a separator names a folder. One that is a folder inside the saver's folder
      // fails the pack; any other is noted and left.
      if (key.ends_with("\\") || key.ends_with("/")) {
        if (Inside(folder / key, folder) && fs::is_directory(folder / key, ec))
          return orbel::Error{"[" + std::string(section) + "] " + key +
                              " is a folder of the saver's: an installed saver finds only "
                              "files by name, so list its files"};
        plan.Notes.push_back("left as written: " + key);
        continue;
      }
      orbel::Result<std::string> name = sampleItem(key);
      if (!name) return name.Failure();
      const std::string newKey = ItemKey(*name);
      // The key is renamed only when its text changes, so a key already in the installed form is
      // not renamed to itself.
      if (newKey != key) doc.RenameKey(section, key, newKey);
    }
  }

  // The splash picture follows the items' rule; a background picture named
  // without a drive is read from the support folder.
  if (const std::string splash = doc.ReadString("Set", "SplashImage", ""); !splash.empty()) {
    orbel::Result<std::string> name = sampleItem(splash);
    if (!name) return name.Failure();
    if (*name != splash) doc.WriteString("Set", "SplashImage", *name);
  }
  if (const std::string back = doc.ReadString("Set", "Back_Image_Filename", "");
      !back.empty() && back.find(':') == std::string::npos) {
    std::string relative = back;
    // Backslashes become slashes so a Windows-style relative path resolves here. For example,
    // "img\sky.bmp" is read from folder/img/sky.bmp and is installed as background\sky.bmp.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const fs::path path = folder / relative;
    if (fs::is_regular_file(path, ec) && Inside(path, folder)) {
      const std::string name = path.filename().string();
      if (orbel::Result<void> ok = support.Add(path, "background", name); !ok) return ok.Failure();
      doc.WriteString("Set", "Back_Image_Filename", "background\\" + name);
    } else {
      plan.Notes.push_back("left as written: Back_Image_Filename=" + back +
                           " (not a file of the saver's folder)");
    }
  }
  // FilesEnding also matches names such as oldreadme.txt, so the exact name is checked here. Two
  // readme files that differ only in letter case fail as one target.
  for (const fs::path& readme : FilesEnding(folder, "readme.txt")) {
    if (FoldedName(readme.filename().string()) != "readme.txt") continue;
    if (orbel::Result<void> ok = support.Add(readme, "", "readme.txt"); !ok) return ok.Failure();
  }
  // Every regular file directly in the background folder is installed under background\, without
  // descending into subfolders. A file already added through Back_Image_Filename from the same
  // canonical source is accepted again.
  if (fs::is_directory(folder / "background", ec)) {
    for (const fs::directory_entry& e : fs::directory_iterator(folder / "background", ec)) {
      if (!e.is_regular_file(ec)) continue;
      orbel::Result<void> ok = support.Add(e.path(), "background", e.path().filename().string());
      if (!ok) return ok.Failure();
    }
  }

  // A missing ScrName falls back to Name; an empty ScrName is caught on the next line.
  plan.DisplayName = doc.ReadString("Set", "ScrName", plan.Name);
  if (plan.DisplayName.empty()) plan.DisplayName = plan.Name;
  plan.Publisher = doc.ReadString("Set", "Author", "");
  plan.Settings = doc.Serialize();
  plan.Support = support.Sorted();
  return plan;
}

}  // namespace orbeltool
