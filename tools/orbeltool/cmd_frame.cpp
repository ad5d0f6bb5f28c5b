// orbeltool frame: composes one transition frame from two bitmap files,
// writes it as a 24-bit bitmap and prints the rectangles the control would
// invalidate, one per line as L,T,R,B.
#include <iostream>

#include "base/random.h"
#include "codecs/bmp_io.h"
#include "command.h"
#include "compose_args.h"

namespace orbeltool {
namespace {

int RunFrame(const std::vector<std::string>& args) {
  std::string error;
  const std::optional<ComposeOptions> o = ParseComposeOptions(args, true, 3, error);
  if (!o) return UsageError("frame: " + error);
  const std::optional<PicturePair> pictures = ReadPicturePair(o->Files[0], o->Files[1], error);
  if (!pictures) return UsageError("frame: " + error);

  if (o->Seed) {
    orbel::ProcessRandom::Seed(*o->Seed);
  } else {
    orbel::Randomize();
  }
  orbel::Bitmap screen(pictures->New.Width(), pictures->New.Height());
  uint8_t progress = *o->Progress;
  const std::vector<orbel::Rect> invalidated = ComposeOne(*pictures, screen, progress, *o);
  if (!orbel::WriteBmpFile(o->Files[2], screen, error)) {
    std::cerr << "orbeltool: frame: " << error << "\n";
    return kExitFailure;
  }
  for (const orbel::Rect& r : invalidated)
    std::cout << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << '\n';
  return kExitOk;
}

const CommandRegistration kFrame({"frame",
                                  "frame --style N --progress P [--step S] [--seed K] OLD.bmp "
                                  "NEW.bmp OUT.bmp   compose one transition frame",
                                  RunFrame});

}  // namespace
}  // namespace orbeltool
