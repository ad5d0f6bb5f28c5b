// Subcommand registry of orbeltool. Each cmd_*.cpp defines one command and
// registers it with a static OrbelCommandRegistration, so commands are added
// without touching main.cpp.
#pragma once

#include <string>
#include <vector>

namespace orbeltool {

// Exit codes shared by every command.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // the operation itself failed (e.g. a picture did not load)
constexpr int kExitUsage = 2;    // bad arguments or unusable input files

struct Command {
  const char* name;
  const char* usage;                                 // one line, shown by 'orbeltool help'
  int (*run)(const std::vector<std::string>& args);  // args after the command name
};

void RegisterCommand(const Command& c);
const std::vector<Command>& Commands();

// Prints "orbeltool: <message>" to stderr and returns kExitUsage.
int UsageError(const std::string& message);

struct CommandRegistration {
  explicit CommandRegistration(const Command& c) { RegisterCommand(c); }
};

}  // namespace orbeltool
