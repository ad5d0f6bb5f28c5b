// orbeltool prepare: loads a picture and prepares it exactly as the show
// does on a screen of the given size (fit, place, caption, pad), with a
// saver's settings or the options' (each defaulting to the settings
// file's default), writes the prepared picture (.bmp or .png) and prints
// its ContentRect as L,T,R,B.
#include <iostream>

#include "command.h"
#include "picture_files.h"
#include "show_start.h"

namespace orbeltool {
namespace {

int RunPrepare(const std::vector<std::string>& args) {
  const orbel::Result<ShowOptions> o = ParseShowOptions(ShowCommand::kPrepare, args);
  if (!o) return UsageError("prepare: " + o.Message());
  const std::string& picture = o->Files[0];
  const std::string& out = o->Files[1];
  const orbel::Result<StillFormat> format = StillFormatOf(out);
  if (!format) return UsageError("prepare: " + format.Message());
  orbel::Result<ShowStart> start = StartShow(*o, picture);
  if (!start) return UsageError("prepare: " + start.Message());
  SaverScreen& screen = *start->Screen;

  // A picture after another one: padded to cover it, and placed at random
  // when the settings say so.
  ShowTurn turn = ShowTurn::kFirst;
  if (o->Previous) {
    orbel::TPicturePreparation& preparation = screen.Control().Preparation();
    preparation.PreviousSize = orbel::Size{o->Previous->Width, o->Previous->Height};
    turn = ShowTurn::kLater;
  }
  if (const orbel::Result<void> r = screen.LoadPicture(picture, turn, o->Caption); !r)
    return UsageError("prepare: cannot load " + picture + ": " + r.Message());
  const orbel::Result<void> written =
      WriteStill(out, screen.Control().Picture().Graphic()->Pixels, *format);
  if (!written) {
    std::cerr << "orbeltool: prepare: " << written.Message() << "\n";
    return kExitFailure;
  }
  const orbel::Rect& r = screen.Control().Preparation().ContentRect;
  std::cout << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << '\n';
  return kExitOk;
}

const CommandRegistration kPrepare(
    {"prepare",
     "prepare [--saver SAVER.scr] [--screen WxH] [--caption TEXT] [--previous WxH] [--preview]\n"
     "          [--seed K] [display options] PICTURE OUT.bmp|OUT.png\n"
     "          prepare a picture as the saver's show does",
     RunPrepare});

}  // namespace
}  // namespace orbeltool
