// orbeltool transition: the transition from FROM to TO as the saver's show
// runs it - FROM on the screen, TO prepared over it - every frame at the
// positions the driver steps through, as the screen shows it: numbered
// stills in a folder (frame-000.bmp, ...), or one animated .gif or .webp
// whose frames last the transition's Delay and whose last frame stays the
// settings' ImageInterval.
#include <iostream>

#include "command.h"
#include "picture_files.h"
#include "show_start.h"

namespace orbeltool {
namespace {

int WriteFailure(const std::string& message) {
  std::cerr << "orbeltool: transition: " << message << "\n";
  return kExitFailure;
}

int RunTransition(const std::vector<std::string>& args) {
  const orbel::Result<ShowOptions> o = ParseShowOptions(ShowCommand::kTransition, args);
  if (!o) return UsageError("transition: " + o.Message());
  const std::string& out = o->Files[2];
  const std::optional<AnimationFormat> animation = AnimationFormatOf(out);
  orbel::Result<ShowStart> start = StartShow(*o, o->Files[0]);
  if (!start) return UsageError("transition: " + start.Message());
  SaverScreen& screen = *start->Screen;
  const orbel::Result<orbel::TShowStyle> style =
      LoadPicturePair(screen, *start->Settings, *o, o->Files[0], o->Files[1]);
  if (!style) return UsageError("transition: " + style.Message());
  if (!animation) {
    if (orbel::Result<void> r = MakeFrameFolder(out); !r)
      return UsageError("transition: " + r.Message());
  }

  const StillFormat stills = o->FrameExtension == ".png" ? StillFormat::kPng : StillFormat::kBmp;
  std::unique_ptr<AnimationWriter> writer = animation ? MakeAnimationWriter(*animation) : nullptr;
  // A frame's duration is known once the next one comes (the last one
  // stays longer), so each waits here for its successor.
  std::optional<orbel::Bitmap> pending;
  const uint32_t delay = screen.Control().Delay();
  std::string failure;
  int index = 0;
  const orbel::Result<void> ran = screen.RunTransition(*style, [&](uint8_t progress) {
    if (!failure.empty()) return;  // the rest is not written
    std::string name;
    if (writer) {
      if (pending) {
        if (orbel::Result<void> r = writer->Add(*pending, delay); !r) failure = r.Message();
      }
      pending = screen.Surface();
      name = out + ":" + std::to_string(index);
    } else {
      name = StillFrameName(out, static_cast<uint32_t>(index), o->FrameExtension);
      if (orbel::Result<void> r = WriteStill(name, screen.Surface(), stills); !r)
        failure = r.Message();
    }
    ++index;
    if (failure.empty()) std::cout << name << ' ' << int{progress} << '\n';
  });
  if (!ran) return UsageError("transition: " + ran.Message());
  if (!failure.empty()) return WriteFailure(failure);
  if (writer) {
    const int32_t interval = start->Settings->Setting.ImageInterval;
    const uint32_t hold =
        std::max<uint32_t>(delay, static_cast<uint32_t>(std::max(interval, 0)) * 1000u);
    orbel::Result<void> added = writer->Add(*pending, hold);
    if (!added) return WriteFailure(added.Message());
    orbel::Result<std::string> bytes = writer->Finish();
    if (!bytes) return WriteFailure(bytes.Message());
    if (orbel::Result<void> r = ReplaceFile(out, *bytes); !r) return WriteFailure(r.Message());
  }
  return kExitOk;
}

const CommandRegistration kTransition(
    {"transition",
     "transition [--style N] [--step S] [--seed K] [--saver SAVER.scr] [--screen WxH]\n"
     "          [--frames bmp|png] [display options] FROM TO OUTDIR|OUT.gif|OUT.webp\n"
     "          every frame of the transition from FROM to TO",
     RunTransition});

}  // namespace
}  // namespace orbeltool
