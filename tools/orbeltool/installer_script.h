// The installer script of a packed saver: the template in installer.nsi.in
// filled with the plan's names, and the files it names, by the names the
// script gives them (short staging names, so no path of the author's
// machine reaches the script).
#pragma once

#include <string>
#include <vector>

#include "pack_plan.h"

namespace orbeltool {

struct StagedFile {
  std::string Source;  // on this machine
  std::string Staged;  // its name beside the script
};

struct InstallerScript {
  std::string Text;
  std::vector<StagedFile> Files;
};

InstallerScript MakeInstallerScript(const PackPlan& plan, uint64_t totalBytes);

}  // namespace orbeltool
