// orbeltool check [--json] SAVER: the saver's mistakes, as a linter names
// them. It reads the saver as the Linux program does, from the saver's own
// folder wherever the tool is started: the settings file as text (encoding,
// sections, keys, values), then every list item (what the store leaves
// out, what the show would not show or play), then notes on the [Extras]
// keys that are on. Exit code 0 when nothing is worse than a note, 1 for
// warnings, 2 for errors (and for bad arguments).
#include <filesystem>
#include <iostream>

#include "command.h"
#include "extras_notes.h"
#include "lint_items.h"
#include "lint_report.h"
#include "lint_settings_file.h"
#include "saver_path.h"
#include "settings/settings_store.h"

namespace orbeltool {

namespace {

// Notes on the [Extras] keys that choose pictures and steer the show.
void ExplainExtras(orbel::TSettingsStore& store, const orbel::IniDocument& doc,
                   LintReport& report) {
  const orbel::TSaverSetting& s = store.Setting();
  const size_t noRepeat = KeyLine(doc, "Extras", "NoRepeat");
  if (s.NoRepeat && !s.RandomImage)
    report.Note(noRepeat,
                "NoRepeat=1 does nothing without RandomImage=1; the pictures come in "
                "list order");
  if (s.NoRepeat && s.RandomImage) {
    const DealNote deal = DescribeDeal(store, s);
    if (deal.File.empty())
      report.Note(noRepeat,
                  "NoRepeat=1: no user state folder (HOME unset), so no deal is kept "
                  "between runs");
    else
      report.Note(noRepeat, "NoRepeat=1: the deal is kept in " + deal.File + ": " + deal.State);
  }
  if (s.SubFolders) {
    for (const FolderNote& f : DescribeFolders(store)) {
      std::string text = "[Pictures] " + f.Item + ": with its sub-folders " +
                         std::to_string(f.Pictures) + (f.Pictures == 1 ? " picture" : " pictures") +
                         " from " + std::to_string(f.Folders) +
                         (f.Folders == 1 ? " folder" : " folders");
      if (f.LeftOut)
        text += "; " + std::to_string(f.LeftOut) + " left out beyond the bounds (" +
                std::to_string(orbel::kMaxSubFolderDepth) + " levels, " +
                std::to_string(orbel::kMaxWalkedFolders) + " folders, " +
                std::to_string(orbel::kMaxFolderItemPictures) + " pictures)";
      report.Note(KeyLine(doc, "Extras", "SubFolders"), text);
    }
  }
  if (s.MoreFormats) {
    std::string text = "[Extras] MoreFormats=1: picture folders give";
    for (std::string_view mask : orbel::PictureFolderMasks(orbel::PictureFormats::More))
      text += " " + std::string(mask);
    report.Note(KeyLine(doc, "Extras", "MoreFormats"),
                text + "; Windows reads WebP only where the system has its codec");
  }
  if (s.Keys)
    report.Note(KeyLine(doc, "Extras", "Keys"),
                "Keys=1: in the full-screen show Right and Left step to the next and previous "
                "picture and Space pauses; they never end the show");
}

void Lint(orbel::TSettingsStore& store, const std::vector<orbel::SkippedItem>& skipped,
          LintReport& report) {
  const orbel::platform::FileSystem& files = store.Files();
  const std::string& name = store.SettingsFileName();
  if (!files.FileExists(name)) {
    report.Error(0,
                 "the settings file does not exist: the saver runs on its defaults with "
                 "empty lists");
    return;
  }
  const orbel::Result<std::string> bytes = files.ReadFile(name);
  if (!bytes) {
    report.Error(0, "cannot be read (" + bytes.Message() +
                        "): the saver runs on its defaults with empty lists");
    return;
  }
  const orbel::IniDocument doc = orbel::IniDocument::Parse(*bytes);
  if (!LintSettingsEncoding(*bytes, doc, report)) return;
  LintSettingsText(doc, report);
  LintItems(store, doc, skipped, report);
  ExplainExtras(store, doc, report);
}

int RunCheck(const std::vector<std::string>& args) {
  bool json = false;
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    if (a == "--json")
      json = true;
    else
      rest.push_back(a);
  }
  const std::optional<std::string> saver = SaverPathArgument("check", rest);
  if (!saver) return kExitUsage;
  // The Linux program runs a saver in its own folder, so relative items
  // name files there; check reads them the same way from wherever it runs.
  std::error_code ec;
  std::filesystem::current_path(std::filesystem::path(*saver).parent_path(), ec);
  if (ec) return UsageError("check: cannot enter the saver's folder: " + ec.message());

  orbel::TSaverSetting setting;
  orbel::TSettingsStore store(orbel::platform::SystemFileSystem(),
                              orbel::platform::SystemRegistry(),
                              orbel::platform::SystemShellNames(), setting);
  std::vector<orbel::SkippedItem> skipped;
  store.LoadSettings(*saver, [&](const orbel::SkippedItem& item) { skipped.push_back(item); });
  LintReport report;
  Lint(store, skipped, report);

  // The file named as the saver was: the settings file beside it.
  const std::string label =
      std::filesystem::path(rest[0]).replace_filename(store.SaverName() + ".002").string();
  if (json)
    report.PrintJson(std::cout, label);
  else
    report.PrintText(std::cout, label);
  const auto count = [&](Severity level, const char* what) {
    const size_t n = report.Count(level);
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  };
  std::cerr << "orbeltool: check: " << count(Severity::kError, "error") << ", "
            << count(Severity::kWarning, "warning") << ", " << count(Severity::kNote, "note")
            << '\n';
  if (!std::cout.good()) return kExitFailure;
  return report.ExitCode();
}

const CommandRegistration kCheck({"check",
                                  "check [--json] SAVER.scr   the saver's mistakes, one line "
                                  "each (exit 0 clean, 1 warnings, 2 errors)",
                                  RunCheck});

}  // namespace
}  // namespace orbeltool
