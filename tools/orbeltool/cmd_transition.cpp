// orbeltool transition: renders every frame of a forward transition, at the
// positions the control's driver runs through, as numbered bitmap files
// (frame-000.bmp, frame-001.bmp, ...) - a saver author's preview of a style.
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "base/random.h"
#include "codecs/bmp_io.h"
#include "command.h"
#include "compose_args.h"
#include "pictureshow/driver/step_rule.h"

namespace orbeltool {
namespace {

int RunTransition(const std::vector<std::string>& args) {
  std::string error;
  const std::optional<ComposeOptions> o = ParseComposeOptions(args, false, 3, error);
  if (!o) return UsageError("transition: " + error);
  const std::optional<PicturePair> pictures = ReadPicturePair(o->Files[0], o->Files[1], error);
  if (!pictures) return UsageError("transition: " + error);

  const std::filesystem::path dir(o->Files[2]);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec))
    return UsageError("transition: cannot make the folder " + dir.string());

  if (o->Seed) {
    orbel::ProcessRandom::Seed(*o->Seed);
  } else {
    orbel::Randomize();
  }
  orbel::Bitmap screen(pictures->New.Width(), pictures->New.Height());
  int frame = 0;
  for (uint8_t position : orbel::ProgressSequence(o->Step, false)) {
    uint8_t progress = position;
    ComposeOne(*pictures, screen, progress, *o);
    char name[32];
    std::snprintf(name, sizeof name, "frame-%03d.bmp", frame++);
    const std::string path = (dir / name).string();
    if (!orbel::WriteBmpFile(path, screen, error)) {
      std::cerr << "orbeltool: transition: " << error << "\n";
      return kExitFailure;
    }
    std::cout << path << ' ' << int{progress} << '\n';
    // Style 0 without a handler ends the transition in its first frame.
    if (orbel::ProgressAtEnd(progress, false)) break;
  }
  return kExitOk;
}

const CommandRegistration kTransition(
    {"transition",
     "transition --style N [--step S] [--seed K] OLD.bmp NEW.bmp OUTDIR   write every frame "
     "of a transition",
     RunTransition});

}  // namespace
}  // namespace orbeltool
