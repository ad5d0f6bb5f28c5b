// check's findings on what the saver's lists give: every item the store
// leaves out and why, every listed picture the show would not show (a kind
// it does not read, a file it cannot read, a scrambled picture without
// ImageEncrypt or a plain one with it, a picture too large for a build),
// every music file no player plays and MP3s without their library, items
// that are found only from the saver's own folder, and a show left with no
// picture at all. The store must have loaded the saver with the current
// folder at the saver's own folder, as the Linux program runs it.
#pragma once

#include <vector>

#include "lint_report.h"
#include "settings/ini/ini_document.h"
#include "settings/settings_store.h"

namespace orbeltool {

void LintItems(orbel::TSettingsStore& store, const orbel::IniDocument& doc,
               const std::vector<orbel::SkippedItem>& skipped, LintReport& report);

}  // namespace orbeltool
