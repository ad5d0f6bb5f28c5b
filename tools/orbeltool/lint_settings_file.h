// check's findings on the settings file as text, before any item is looked
// up: the encoding (and what the saver reads from it), sections and keys the
// saver does not know (with the nearest name it does), sections and keys
// given twice (only the first is read), and values of the wrong type or out
// of range, with what the saver makes of them.
#pragma once

#include <string>
#include <string_view>

#include "lint_report.h"
#include "settings/ini/ini_document.h"

namespace orbeltool {

// False when the file cannot be read as settings at all (UTF-16): the
// finding is reported and nothing else of the file is worth checking.
bool LintSettingsEncoding(std::string_view bytes, const orbel::IniDocument& doc,
                          LintReport& report);

void LintSettingsText(const orbel::IniDocument& doc, LintReport& report);

// The known name nearest to name (letter case ignored), when it is close
// enough to be a slip of the keyboard; empty otherwise.
std::string NearestName(std::string_view name, const std::vector<std::string_view>& known);

// The line of the first key named key in the first section named section;
// 0 when there is none.
size_t KeyLine(const orbel::IniDocument& doc, std::string_view section, std::string_view key);

}  // namespace orbeltool
