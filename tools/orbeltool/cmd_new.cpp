// orbeltool new NAME PICTURE_OR_FOLDER...: a saver folder NAME to start
// from: the pictures copied in, NAME.002 with them in [Pictures] and every
// other key at its default (written by the settings store's own writer),
// and the engine as NAME.scr with its mpegdll.dll when the tool finds a
// built engine.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>

#include "codecs/picture_kind.h"
#include "command.h"
#include "pack_names.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "platform/shell_names.h"
#include "settings/settings_store.h"

namespace orbeltool {

namespace {

namespace fs = std::filesystem;

// The built engine: ORBEL_ENGINE names it, else ImageSaver.scr beside the
// tool. Empty when there is none.
fs::path FindEngine() {
  if (const char* env = std::getenv("ORBEL_ENGINE"); env && *env) return env;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && fs::is_regular_file(self.parent_path() / "ImageSaver.scr", ec))
    return self.parent_path() / "ImageSaver.scr";
  return {};
}

// The pictures an argument gives: a picture file itself, a folder its pictures
// of the formats the saver shows by default, in name order.
orbel::Result<std::vector<fs::path>> PicturesOf(const std::string& arg) {
  std::error_code ec;
  if (fs::is_regular_file(arg, ec)) {
    if (!orbel::PictureKindOfFileName(fs::path(arg).filename().string(),
                                      orbel::PictureFormats::Classic))
      return orbel::Error{arg + " is not a picture the saver shows"};
    return std::vector<fs::path>{fs::path(arg)};
  }
  if (!fs::is_directory(arg, ec)) return orbel::Error{"no picture or folder " + arg};
  std::vector<fs::path> found;
  for (const fs::directory_entry& e : fs::directory_iterator(arg, ec)) {
    if (e.is_regular_file(ec) &&
        orbel::PictureKindOfFileName(e.path().filename().string(), orbel::PictureFormats::Classic))
      found.push_back(e.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

int RunNew(const std::vector<std::string>& args) {
  if (args.size() < 2) return UsageError("new needs a saver name and pictures or folders");
  const std::string& name = args[0];
  if (orbel::Result<void> ok = CheckWindowsName(name + ".scr"); !ok)
    return UsageError("new: the saver's name: " + ok.Message());

  std::vector<fs::path> pictures;
  std::map<std::string, fs::path> byName;
  for (size_t i = 1; i < args.size(); ++i) {
    orbel::Result<std::vector<fs::path>> found = PicturesOf(args[i]);
    if (!found) return UsageError("new: " + found.Message());
    for (const fs::path& p : *found) {
      const std::string file = p.filename().string();
      if (orbel::Result<void> ok = CheckWindowsName(file); !ok)
        return UsageError("new: " + p.string() + ": " + ok.Message());
      auto [it, added] = byName.emplace(FoldedName(file), p);
      if (!added)
        return UsageError("new: two pictures named " + file + ": " + it->second.string() + " and " +
                          p.string());
      pictures.push_back(p);
    }
  }
  if (pictures.empty()) return UsageError("new: no pictures in what was named");

  std::error_code ec;
  const fs::path folder = fs::absolute(name, ec);
  if (fs::exists(folder, ec)) return UsageError("new: " + folder.string() + " already exists");
  // Made under a temporary name and renamed when complete: a failure
  // leaves no half-made saver.
  const fs::path building = folder.string() + ".new";
  fs::remove_all(building, ec);
  if (!fs::create_directory(building, ec)) {
    std::cerr << "orbeltool: new: cannot make " << building.string() << "\n";
    return kExitFailure;
  }
  auto failed = [&](const std::string& what) {
    fs::remove_all(building, ec);
    std::cerr << "orbeltool: new: " << what << "\n";
    return kExitFailure;
  };

  std::vector<std::string> keys;
  for (const fs::path& p : pictures) {
    fs::copy_file(p, building / p.filename(), ec);
    if (ec) return failed("cannot copy " + p.string() + ": " + ec.message());
    std::string key;
    for (const char c : p.filename().string())
      key += c == '=' ? std::string("**") : std::string(1, c);
    keys.push_back(key);
  }

  const fs::path engine = FindEngine();
  if (!engine.empty()) {
    fs::copy_file(engine, building / (name + ".scr"), ec);
    if (ec) return failed("cannot copy the engine " + engine.string() + ": " + ec.message());
    const fs::path dll = engine.parent_path() / "mpegdll.dll";
    if (fs::is_regular_file(dll, ec)) {
      fs::copy_file(dll, building / "mpegdll.dll", ec);
      if (ec) return failed("cannot copy " + dll.string() + ": " + ec.message());
    }
  }

  orbel::TSaverSetting setting;
  orbel::TSettingsStore store(orbel::platform::SystemFileSystem(),
                              orbel::platform::SystemRegistry(),
                              orbel::platform::SystemShellNames(), setting);
  store.LocateSettings((building / (name + ".scr")).string());
  store.ReadSettings();
  // The settings dialog's title and the installer's name for the saver.
  setting.ScrName = name;
  if (orbel::Result<void> ok = store.WriteSettings(&keys); !ok)
    return failed("cannot write the settings: " + ok.Message());
  // The background folder the writer wrote is this machine's: without the
  // key, the saver takes its own support folder's, wherever it is installed.
  if (orbel::IniFile* file = store.SettingsFile()) {
    orbel::Result<orbel::IniDocument> doc = file->Load();
    if (!doc) return failed("cannot read the settings back: " + doc.Message());
    doc->DeleteKey("Set", "Back_Image_Path");
    if (orbel::Result<void> ok = file->Save(*doc); !ok)
      return failed("cannot write the settings: " + ok.Message());
  }
  fs::rename(building, folder, ec);
  if (ec) return failed("cannot make " + folder.string() + ": " + ec.message());

  std::cout << folder.string() << "\n";
  if (engine.empty())
    std::cerr << "orbeltool: new: no built engine found (set ORBEL_ENGINE): copy ImageSaver.scr "
                 "into the folder as "
              << name << ".scr\n";
  return kExitOk;
}

const CommandRegistration kNew({"new",
                                "new NAME PICTURE_OR_FOLDER...   a saver folder NAME to start "
                                "from, with the pictures, NAME.002 and the engine",
                                RunNew});

}  // namespace
}  // namespace orbeltool
