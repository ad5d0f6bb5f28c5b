// orbeltool frame: composes one frame of the transition from OLD to NEW -
// both prepared as the show prepares its pictures, NEW over OLD - writes it
// (.bmp or .png) and prints the rectangles the control would invalidate,
// one per line as L,T,R,B, in the prepared picture's coordinates.
#include <iostream>

#include "command.h"
#include "picture_files.h"
#include "pictureshow/compositor/compose_frame.h"
#include "show_start.h"

namespace orbeltool {
namespace {

int RunFrame(const std::vector<std::string>& args) {
  const orbel::Result<ShowOptions> o = ParseShowOptions(ShowCommand::kFrame, args);
  if (!o) return UsageError("frame: " + o.Message());
  const orbel::Result<StillFormat> format = StillFormatOf(o->Files[2]);
  if (!format) return UsageError("frame: " + format.Message());
  orbel::Result<ShowStart> start = StartShow(*o, o->Files[0]);
  if (!start) return UsageError("frame: " + start.Message());
  SaverScreen& screen = *start->Screen;
  const orbel::Result<orbel::TShowStyle> style =
      LoadPicturePair(screen, *start->Settings, *o, o->Files[0], o->Files[1]);
  if (!style) return UsageError("frame: " + style.Message());
  const auto pictures = screen.PicturesOfTransition(*style);
  if (!pictures) return UsageError("frame: " + pictures.Message());

  // The frame on its own, composed from the transition's two pictures on a
  // fresh screen as DrawFrame composes it (no event handlers, as in the
  // saver).
  orbel::Bitmap frame(pictures->New.Width(), pictures->New.Height());
  std::vector<orbel::Rect> invalidated;
  orbel::FrameEvents events;
  events.InvalidatePictureRect = [&](const orbel::Rect& r) { invalidated.push_back(r); };
  const orbel::FrameInput in{pictures->Old, pictures->New,           frame,
                             *o->Progress,  screen.Control().Step(), *style};
  (void)orbel::ComposeFrame(in, events);

  if (const orbel::Result<void> r = WriteStill(o->Files[2], frame, *format); !r) {
    std::cerr << "orbeltool: frame: " << r.Message() << "\n";
    return kExitFailure;
  }
  for (const orbel::Rect& r : invalidated)
    std::cout << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << '\n';
  return kExitOk;
}

const CommandRegistration kFrame(
    {"frame",
     "frame --progress P [--style N] [--step S] [--seed K] [--saver SAVER.scr] [--screen WxH]\n"
     "          [display options] OLD NEW OUT.bmp|OUT.png   compose one transition frame",
     RunFrame});

}  // namespace
}  // namespace orbeltool
