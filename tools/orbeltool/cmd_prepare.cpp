// orbeltool prepare: loads a picture file and prepares it exactly as the
// show does on a control of the given size (fit, place, caption, pad),
// writes the prepared picture as a 24-bit bitmap and prints ContentRect as
// L,T,R,B.
#include <charconv>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>

#include "base/random.h"
#include "base/str_to_int.h"
#include "codecs/bmp_io.h"
#include "command.h"
#include "pictureshow/loading/picture_preparation.h"
#include "platform/file_system.h"

namespace orbeltool {
namespace {

// Two integers separated by sep ("1920x1080", "10,20"); both at least lo.
std::optional<std::pair<int32_t, int32_t>> Pair(const std::string& text, char sep, int32_t lo) {
  const size_t at = text.find(sep);
  if (at == std::string::npos) return std::nullopt;
  const auto a = orbel::StrToInt(text.substr(0, at));
  const auto b = orbel::StrToInt(text.substr(at + 1));
  if (!a || !b || *a < lo || *b < lo) return std::nullopt;
  return std::pair{*a, *b};
}

std::optional<int32_t> Int(const std::string& text, int32_t lo, int32_t hi) {
  const auto v = orbel::StrToInt(text);
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return v;
}

int RunPrepare(const std::vector<std::string>& args) {
  std::optional<orbel::Size> screen, previous;
  orbel::TColor color = 0;
  std::optional<uint32_t> seed;
  std::string background;
  std::vector<std::string> files;
  struct Settings {
    uint8_t sizeMode = 0, captionPos = 0, backgroundKind = 0;
    int32_t captionX = 0, captionY = 0, fontSize = 8;
    std::string caption, font = "MS Sans Serif";
    bool preview = false;
  } s;

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() < 2 || a.compare(0, 2, "--") != 0) {
      files.push_back(a);
      continue;
    }
    if (a == "--preview") {
      s.preview = true;
      continue;
    }
    if (i + 1 >= args.size()) return UsageError("prepare: " + a + " needs a value");
    const std::string& v = args[++i];
    const auto bad = [&] { return UsageError("prepare: invalid value '" + v + "' for " + a); };
    if (a == "--screen" || a == "--previous") {
      const auto p = Pair(v, 'x', 1);
      if (!p || !orbel::Bitmap::SizeAllowed(p->first, p->second)) return bad();
      (a == "--screen" ? screen : previous) = orbel::Size{p->first, p->second};
    } else if (a == "--size-mode" || a == "--caption-pos" || a == "--background-kind") {
      const auto n = Int(v, 0, 255);
      if (!n) return bad();
      (a == "--size-mode"     ? s.sizeMode
       : a == "--caption-pos" ? s.captionPos
                              : s.backgroundKind) = static_cast<uint8_t>(*n);
    } else if (a == "--color") {
      const auto n = Int(v, 0, 0xFFFFFF);
      if (!n) return bad();
      color = *n;
    } else if (a == "--caption") {
      s.caption = v;
    } else if (a == "--caption-xy") {
      const auto p = Pair(v, ',', INT32_MIN);
      if (!p) return bad();
      s.captionX = p->first, s.captionY = p->second;
    } else if (a == "--font") {
      s.font = v;
    } else if (a == "--font-size") {
      const auto n = Int(v, 1, 1000);
      if (!n) return bad();
      s.fontSize = *n;
    } else if (a == "--background") {
      background = v;
    } else if (a == "--seed") {
      const auto n = Int(v, 0, INT32_MAX);
      if (!n) return bad();
      seed = static_cast<uint32_t>(*n);
    } else {
      return UsageError("prepare: unknown option " + a);
    }
  }
  if (!screen) return UsageError("prepare: --screen WxH is required");
  if (files.size() != 2) return UsageError("prepare: expected PICTURE OUT.bmp");

  if (seed)
    orbel::ProcessRandom::Seed(*seed);
  else
    orbel::Randomize();
  orbel::TPreparationOptions options;
  options.SizeMode = s.sizeMode;
  options.CaptionText = s.caption;
  options.CaptionPosition = s.captionPos;
  options.CaptionX = s.captionX;
  options.CaptionY = s.captionY;
  options.CaptionFont.Name = s.font;
  options.CaptionFont.Size = s.fontSize;
  options.PreviewMode = s.preview;
  options.BackgroundKind = s.backgroundKind;
  orbel::TPicture picture;
  orbel::TPicturePreparation preparation(std::move(options), orbel::platform::SystemFileSystem(),
                                         picture, *screen, color);
  if (!background.empty()) {
    auto bg = std::make_unique<orbel::TPicture>();
    if (const orbel::Result<void> r = preparation.LoadPictureFile(*bg, background); !r) {
      std::cerr << "orbeltool: prepare: cannot load background: " << r.Message() << "\n";
      return kExitFailure;
    }
    preparation.Options.BackgroundPicture = std::move(bg);
  }
  if (previous) {
    preparation.PreviousPicture = std::make_unique<orbel::TPicture>();
    preparation.PreviousPicture->SetBitmap(orbel::Bitmap(previous->Width, previous->Height));
  }
  if (const orbel::Result<void> r = preparation.LoadFromFile(files[0]); !r) {
    std::cerr << "orbeltool: prepare: cannot load " << files[0] << ": " << r.Message() << "\n";
    return kExitFailure;
  }
  std::string error;
  if (!orbel::WriteBmpFile(files[1], picture.Graphic()->Pixels, error)) {
    std::cerr << "orbeltool: prepare: " << error << "\n";
    return kExitFailure;
  }
  const orbel::Rect& r = preparation.ContentRect;
  std::cout << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << '\n';
  return kExitOk;
}

const CommandRegistration kPrepare(
    {"prepare",
     "prepare --screen WxH [--size-mode N] [--color C] [--caption TEXT --caption-pos N "
     "--caption-xy X,Y --font NAME --font-size PT] [--previous WxH] [--background FILE "
     "--background-kind K] [--preview] [--seed K] PICTURE OUT.bmp   prepare a picture as the "
     "show does",
     RunPrepare});

}  // namespace
}  // namespace orbeltool
