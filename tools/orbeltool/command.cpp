/*
 * Keeps the commands registered at start-up and prints usage errors.
 */
#include "command.h"

#include <iostream>

namespace orbeltool {

namespace {
std::vector<Command>& Registry() {
  // Built on first call, so registrations run from other files' static initialisers never meet it
  // unconstructed.
  static std::vector<Command> commands;
  return commands;
}
}  // namespace

void RegisterCommand(const Command& c) { Registry().push_back(c); }
const std::vector<Command>& Commands() { return Registry(); }

int UsageError(const std::string& message) {
  std::cerr << "orbeltool: " << message << "\n";
  return kExitUsage;
}

}  // namespace orbeltool
