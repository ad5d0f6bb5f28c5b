// orbeltool: dumps what a saver would load, checks saver folders, renders
// transition frames and prepares pictures exactly as the engine does.
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/program_info.h"
#include "command.h"
#include "show_options.h"

int main(int argc, char** argv) {
  using namespace orbeltool;
  if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << orbel::VersionLine("orbeltool");
    return kExitOk;
  }
  if (argc < 2 || std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0 ||
      std::strcmp(argv[1], "-h") == 0) {
    std::ostream& os = argc < 2 ? std::cerr : std::cout;
    os << "usage: orbeltool COMMAND [ARGS...]\n";
    for (const Command& c : Commands()) os << "  " << c.usage << "\n";
    os << DisplayOptionsUsage() << "\n";
    return argc < 2 ? kExitUsage : kExitOk;
  }
  for (const Command& c : Commands()) {
    if (std::strcmp(argv[1], c.name) == 0) {
      std::vector<std::string> args(argv + 2, argv + argc);
      // Every command answers --help and --version the same way, before it
      // looks at anything else on its line.
      switch (orbel::InfoRequest(args)) {
        case orbel::TInfoRequest::kHelp:
          std::cout << "usage: orbeltool " << c.usage << "\n";
          return kExitOk;
        case orbel::TInfoRequest::kVersion:
          std::cout << orbel::VersionLine("orbeltool");
          return kExitOk;
        case orbel::TInfoRequest::kNone: break;
      }
      try {
        return c.run(args);
      } catch (const std::exception& e) {
        std::cerr << "orbeltool: " << c.name << ": " << e.what() << "\n";
        return kExitFailure;
      }
    }
  }
  return UsageError(std::string("unknown command '") + argv[1] + "' (see 'orbeltool help')");
}
