// What every program of the project says about itself: its version, one
// number for all of them, and whether its command line asks for --help or
// --version rather than for work.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orbel {

// The project's version ("1.0.0"), as the build names it.
const char* ProgramVersion();

enum class TInfoRequest : uint8_t { kNone, kHelp, kVersion };

// --help (or -h) or --version anywhere on the command line (args without
// the program name); the first of them counts. Those programs answer on
// stdout and end with status 0, whatever else the line holds.
TInfoRequest InfoRequest(const std::vector<std::string>& args);

// "NAME VERSION" and a line end, as --version prints it.
std::string VersionLine(const char* program);

}  // namespace orbel
