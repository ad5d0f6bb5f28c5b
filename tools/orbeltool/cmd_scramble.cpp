// orbeltool scramble IN OUT: scrambles a picture file the way a saver with
// ImageEncrypt stores its list pictures, or unscrambles one (the operation
// is its own inverse). OUT is written completely before it replaces any
// file of that name.
#include <iostream>

#include "command.h"
#include "platform/file_system.h"
#include "saver/picture_scrambling.h"

namespace orbeltool {
namespace {

int RunScramble(const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0].empty() || args[1].empty())
    return UsageError("scramble: expected an input file and an output file");
  orbel::platform::FileSystem& files = orbel::platform::SystemFileSystem();
  orbel::Result<std::string> bytes = files.ReadFile(args[0]);
  if (!bytes) return UsageError("scramble: cannot read " + args[0] + ": " + bytes.Message());
  orbel::ScramblePictureBytes(*bytes);
  if (!files.ReplaceFile(args[1], *bytes)) {
    std::cerr << "orbeltool: scramble: cannot write " << args[1] << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

const CommandRegistration kScramble(
    {"scramble",
     "scramble IN OUT      scramble a picture as ImageEncrypt savers store them, or unscramble",
     RunScramble});

}  // namespace
}  // namespace orbeltool
