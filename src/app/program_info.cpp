/*
 * Gives the build's version string and scans arguments for --help, -h or --version.
 */
#include "app/program_info.h"

#ifndef ORBEL_VERSION
#error "ORBEL_VERSION is set by the build from the project's version"
#endif

namespace orbel {

const char* ProgramVersion() { return ORBEL_VERSION; }

TInfoRequest InfoRequest(const std::vector<std::string>& args) {
  // The first matching argument wins: "--version --help" gives kVersion.
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") return TInfoRequest::kHelp;
    if (a == "--version") return TInfoRequest::kVersion;
  }
  return TInfoRequest::kNone;
}

std::string VersionLine(const char* program) {
  return std::string(program) + " " + ProgramVersion() + "\n";
}

}  // namespace orbel
