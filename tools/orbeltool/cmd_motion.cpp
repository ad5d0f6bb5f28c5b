// orbeltool motion: the slow pan and zoom a picture makes while it stands
// between two transitions ([Extras] Motion), as the saver's show draws it:
// the picture prepared on the saver's screen as prepare prepares it, then
// every frame at the frame cap's period through the interval, the last one
// at the motion's end. Numbered stills in a folder (frame-000.bmp, ...) or
// one animated .gif or .webp whose frames each last one period.
#include <cstdio>
#include <iostream>

#include "command.h"
#include "motion_render.h"
#include "picture_files.h"
#include "show_start.h"

namespace orbeltool {
namespace {

int WriteFailure(const std::string& message) {
  std::cerr << "orbeltool: motion: " << message << "\n";
  return kExitFailure;
}

int RunMotion(const std::vector<std::string>& args) {
  const orbel::Result<ShowOptions> o = ParseShowOptions(ShowCommand::kMotion, args);
  if (!o) return UsageError("motion: " + o.Message());
  const std::string& picture = o->Files[0];
  const std::string& out = o->Files[1];
  const std::optional<AnimationFormat> animation = AnimationFormatOf(out);
  orbel::Result<ShowStart> start = StartShow(*o, picture);
  if (!start) return UsageError("motion: " + start.Message());
  // Drawn right after seeding, before anything else draws from the
  // generator, so --seed alone replays it.
  const orbel::TMotionPlan plan = o->Plan ? *o->Plan : orbel::ChooseMotionPlan();
  SaverScreen& screen = *start->Screen;
  orbel::Result<orbel::TMotionSource> source = screen.LoadMotionPicture(picture);
  if (!source) return UsageError("motion: cannot load " + picture + ": " + source.Message());
  std::cerr << "orbeltool: motion plan " << MotionPlanText(plan)
            << (o->Plan ? "" : " drawn from the generator") << "\n";
  if (!animation) {
    if (orbel::Result<void> r = MakeFrameFolder(out); !r)
      return UsageError("motion: " + r.Message());
  }

  const orbel::TSaverSetting& setting = start->Settings->Setting;
  const MotionTiming timing = MotionTimingOf(setting.MotionFps, setting.ImageInterval);
  const StillFormat stills = o->FrameExtension == ".png" ? StillFormat::kPng : StillFormat::kBmp;
  std::unique_ptr<AnimationWriter> writer = animation ? MakeAnimationWriter(*animation) : nullptr;
  const orbel::Result<void> drawn = RenderMotion(
      orbel::TPictureMotion{std::move(*source), plan, setting.MotionZoom},
      screen.Control().Picture().Graphic()->Pixels, timing,
      [&](uint32_t k, double progress, const orbel::Bitmap& frame) -> orbel::Result<void> {
        std::string name;
        if (writer) {
          if (orbel::Result<void> r = writer->Add(frame, timing.PeriodMs); !r) return r;
          name = out + ":" + std::to_string(k);
        } else {
          name = StillFrameName(out, k, o->FrameExtension);
          if (orbel::Result<void> r = WriteStill(name, frame, stills); !r) return r;
        }
        std::printf("%s %.4f\n", name.c_str(), progress);
        return orbel::Success();
      });
  if (!drawn) return WriteFailure(drawn.Message());
  if (writer) {
    orbel::Result<std::string> bytes = writer->Finish();
    if (!bytes) return WriteFailure(bytes.Message());
    if (orbel::Result<void> r = ReplaceFile(out, *bytes); !r) return WriteFailure(r.Message());
  }
  return kExitOk;
}

const CommandRegistration kMotion(
    {"motion",
     "motion [--seed K] [--plan in|out:AX,AY] [--saver SAVER.scr] [--screen WxH]\n"
     "          [--frames bmp|png] [display options] PICTURE OUTDIR|OUT.gif|OUT.webp\n"
     "          every frame of a picture's motion between two transitions; the plan\n"
     "          (zoom in or out, where the narrow view lies) is --plan, else drawn\n"
     "          from the generator seeded with K; it is said on stderr",
     RunMotion});

}  // namespace
}  // namespace orbeltool
