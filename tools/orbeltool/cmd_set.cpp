// orbeltool set SAVER.scr SECTION.KEY=VALUE...: changes keys of the saver's
// settings file in one write of the settings store's file writer: every
// change is made or none is, and the rest of the file stays byte for byte.
#include <iostream>
#include <variant>

#include "base/str_to_int.h"
#include "command.h"
#include "platform/shell_names.h"
#include "saver_path.h"
#include "settings/ini/ini_text.h"
#include "settings/saver_setting.h"
#include "settings/settings_store.h"

namespace orbeltool {

namespace {

struct Change {
  std::string Section, Key, Value;
};

// SECTION.KEY=VALUE: the section ends at the first ".", the key at the
// first "=" after it (an item key writes its own "=" as "**").
orbel::Result<Change> ParseChange(const std::string& arg) {
  const size_t dot = arg.find('.');
  const size_t eq = dot == std::string::npos ? dot : arg.find('=', dot + 1);
  if (eq == std::string::npos || dot == 0 || eq == dot + 1)
    return orbel::Error{"'" + arg + "' is not SECTION.KEY=VALUE"};
  Change c{arg.substr(0, dot), arg.substr(dot + 1, eq - dot - 1), arg.substr(eq + 1)};
  if (c.Section.find_first_of("[]\r\n") != std::string::npos ||
      c.Key.find_first_of("\r\n") != std::string::npos || c.Key.starts_with(";") ||
      c.Value.find_first_of("\r\n") != std::string::npos)
    return orbel::Error{"'" + arg + "' holds what a settings line cannot"};
  return c;
}

// A key of the sections the saver reads field by field must be one it
// knows, with a value of its kind: a misspelt key would change nothing.
orbel::Result<void> CheckKnownKey(const Change& c) {
  bool sectionKnown = false;
  for (const orbel::SettingKey& k : orbel::SettingKeys()) {
    if (!orbel::ini_text::NamesEqual(k.Section, c.Section)) continue;
    sectionKnown = true;
    if (!orbel::ini_text::NamesEqual(k.Key, c.Key)) continue;
    const bool text = std::holds_alternative<std::string orbel::TSaverSetting::*>(k.Member);
    if (text) return {};
    const std::optional<int32_t> v = orbel::StrToInt(orbel::ini_text::TrimBlanks(c.Value));
    if (!v) return orbel::Error{c.Section + "." + c.Key + " takes a whole number"};
    if (k.Rule == orbel::KeyRule::kRange && (*v < k.Min || *v > k.Max))
      return orbel::Error{c.Section + "." + c.Key + " takes " + std::to_string(k.Min) + " to " +
                          std::to_string(k.Max)};
    return {};
  }
  if (sectionKnown) return orbel::Error{"the saver knows no key " + c.Section + "." + c.Key};
  return {};
}

int RunSet(const std::vector<std::string>& args) {
  if (args.size() < 2) return UsageError("set needs a saver and SECTION.KEY=VALUE changes");
  orbel::Result<std::string> saver = SaverPath(args[0]);
  if (!saver) return UsageError("set: " + saver.Message());
  std::vector<Change> changes;
  for (size_t i = 1; i < args.size(); ++i) {
    orbel::Result<Change> c = ParseChange(args[i]);
    if (!c) return UsageError("set: " + c.Message());
    if (orbel::Result<void> ok = CheckKnownKey(*c); !ok) return UsageError("set: " + ok.Message());
    changes.push_back(*c);
  }

  orbel::TSaverSetting setting;
  orbel::TSettingsStore store(orbel::platform::SystemFileSystem(),
                              orbel::platform::SystemRegistry(),
                              orbel::platform::SystemShellNames(), setting);
  store.LocateSettings(*saver);
  orbel::IniFile* file = store.SettingsFile();
  orbel::Result<orbel::IniDocument> doc = file->Load();
  if (!doc) {
    std::cerr << "orbeltool: set: " << doc.Message() << "\n";
    return kExitFailure;
  }
  for (const Change& c : changes) doc->WriteString(c.Section, c.Key, c.Value);
  if (orbel::Result<void> ok = file->Save(*doc); !ok) {
    std::cerr << "orbeltool: set: " << ok.Message() << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

const CommandRegistration kSet({"set",
                                "set SAVER.scr SECTION.KEY=VALUE...   changes settings, all in "
                                "one write",
                                RunSet});

}  // namespace
}  // namespace orbeltool
