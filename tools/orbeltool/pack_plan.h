// What a saver's installer carries and where each file goes: found in the
// saver's folder by the rules the engine resolves its items with, and the
// settings file with the item paths that must point into the installed
// support folder rewritten (nothing else of it changes).
#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace orbeltool {

enum class EngineBits : uint8_t { k32, k64 };

struct PackFile {
  std::string Source;  // the file in the saver's folder
  std::string Target;  // below the support folder, "\" between folders
};

struct PackPlan {
  std::string Name;         // the saver's name: NAME.scr, NAME.002, the registry key
  std::string DisplayName;  // [Set] ScrName, or the name
  std::string Publisher;    // [Set] Author, may be empty
  EngineBits Bits = EngineBits::k32;
  std::string Engine;             // NAME.scr
  std::string Mpegdll;            // mpegdll.dll beside it, or empty
  std::string Settings;           // the settings file as installed
  std::vector<PackFile> Support;  // sorted by Target
  // Items left as written because they name nothing in the saver's folder
  // (a web address, a file elsewhere): one line each, for the author.
  std::vector<std::string> Notes;
};

// The machine an executable is built for, from its PE header; a failure
// for a file that is no 32- or 64-bit x86 Windows executable.
orbel::Result<EngineBits> ExecutableBits(const std::string& bytes);

// The plan for the saver folder: it holds exactly one NAME.scr (the
// engine), NAME.002, and optionally mpegdll.dll (built for the same
// machine), readme.txt and a background folder. A failure says what stops
// the saver from being packed.
orbel::Result<PackPlan> PlanPack(const std::string& folder);

}  // namespace orbeltool
