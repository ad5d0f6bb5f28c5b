// orbeltool gallery: every transition style 1 to 127 as a small looping
// animation, composed by the engine's compositor from two pictures (two
// built-in ones, or --from and --to prepared as the saver prepares them on
// a screen of --size), the second picture's motion between transitions
// ([Extras] Motion) as one more tile, plus an index.html that shows them
// all, filters them by family and writes the [Transitions] lines for the
// styles ticked.
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "base/random.h"
#include "command.h"
#include "gallery_motion.h"
#include "gallery_page.h"
#include "gallery_render.h"
#include "motion_render.h"
#include "parallel_styles.h"
#include "pictureshow/driver/step_rule.h"
#include "progress_bar.h"
#include "show_start.h"

namespace orbeltool {
namespace {

constexpr orbel::Size kDefaultSize{320, 200};
// Tiles are meant to sit side by side on one screen; a larger size would
// only cost minutes and gigabytes (every process holds five frames).
constexpr int64_t kMaxTilePixels = 1920 * 1200;
constexpr orbel::TShowStyle kFirstStyle = 1, kLastStyle = 127;
constexpr char kMotionTileName[] = "motion.gif";

int Failure(const std::string& message) {
  std::cerr << "orbeltool: gallery: " << message << "\n";
  return kExitFailure;
}

std::string TileName(orbel::TShowStyle style) {
  char name[32];
  std::snprintf(name, sizeof name, "style-%03d.gif", int{style});
  return name;
}

// The two pictures of every tile and what the second one's motion is drawn
// from.
struct TileSource {
  GalleryPictures Pictures;
  orbel::TMotionSource Motion;
};

// The given pictures as the saver shows the second after the first (the
// tile is the area where the second appears), or the built-in ones at the
// screen's size.
orbel::Result<TileSource> TilePictures(SaverScreen& screen, const ShowSettings& settings,
                                       ShowOptions options) {
  if (!options.From) {
    GalleryPictures pictures = BuiltInPictures(screen.Surface().GetSize());
    orbel::TMotionSource motion = WholePictureSource(pictures.New);
    return TileSource{std::move(pictures), std::move(motion)};
  }
  options.Style = kFirstStyle;  // any style: only the pictures are wanted
  screen.Control().Preparation().Options.KeepMotionSource = true;
  const orbel::Result<orbel::TShowStyle> style =
      LoadPicturePair(screen, settings, options, *options.From, *options.To);
  if (!style) return style.Failure();
  const orbel::TMotionSource* motion = screen.Control().Preparation().MotionSource();
  if (!motion) return orbel::Error{*options.To + " was not prepared"};
  TileSource tiles{{}, *motion};
  auto pictures = screen.PicturesOfTransition(*style);
  if (!pictures) return pictures.Failure();
  tiles.Pictures = GalleryPictures{std::move(pictures->Old), std::move(pictures->New)};
  return tiles;
}

int RunGallery(const std::vector<std::string>& args) {
  orbel::Result<ShowOptions> o = ParseShowOptions(ShowCommand::kGallery, args);
  if (!o) return UsageError("gallery: " + o.Message());
  if (!o->Screen) o->Screen = kDefaultSize;
  if (int64_t{o->Screen->Width} * o->Screen->Height > kMaxTilePixels)
    return UsageError("gallery: --size is at most 1920x1200 pixels in all");
  const std::filesystem::path out = o->Files[0];

  orbel::Result<ShowStart> start = StartShow(*o, o->From.value_or(""));
  if (!start) return UsageError("gallery: " + start.Message());
  // The seed given, or the one drawn from the clock; each style's own is
  // made from it.
  const uint32_t seed = orbel::ProcessRandom::State();
  const orbel::Result<TileSource> source = TilePictures(*start->Screen, *start->Settings, *o);
  if (!source) return UsageError("gallery: " + source.Message());
  const GalleryPictures* pictures = &source->Pictures;
  const GalleryPace pace{o->Step.value_or(start->Screen->Control().Step()),
                         start->Screen->Control().Delay()};

  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (!std::filesystem::is_directory(out, ec))
    return UsageError("gallery: cannot make the folder " + out.string());

  std::vector<orbel::TShowStyle> styles;
  for (int s = kFirstStyle; s <= kLastStyle; ++s)
    styles.push_back(static_cast<orbel::TShowStyle>(s));
  orbel::Result<void> rendered = orbel::Success();
  {
    ProgressBar bar("rendering transitions", static_cast<int>(styles.size()));
    rendered = ForEachStyle(
        styles, UsableCores(),
        [&](orbel::TShowStyle style) -> orbel::Result<void> {
          orbel::Result<std::string> bytes = RenderStyle(*pictures, style, pace, seed);
          if (!bytes)
            return orbel::Error{"style " + std::to_string(style) + ": " + bytes.Message()};
          return ReplaceFile((out / TileName(style)).string(), *bytes);
        },
        [&] { bar.Advance(); });
  }
  if (!rendered) return Failure(rendered.Message());
  const orbel::TSaverSetting& setting = start->Settings->Setting;
  orbel::Result<MotionTile> motion = RenderMotionTile(source->Motion, pictures->New, setting, seed);
  if (!motion) return Failure("motion: " + motion.Message());
  if (orbel::Result<void> r = ReplaceFile((out / kMotionTileName).string(), motion->Gif); !r)
    return Failure(r.Message());

  GalleryPageInfo page;
  page.TileSize = pictures->New.GetSize();
  page.Step = pace.Step;
  page.Frames = orbel::ProgressSequence(pace.Step, false).size();
  page.From = o->From ? std::filesystem::path(*o->From).filename().string() : "a day picture";
  page.To = o->To ? std::filesystem::path(*o->To).filename().string() : "a night picture";
  page.Ticked = start->Settings->Setting.Transitions;
  for (const orbel::TShowStyle style : styles) page.Tiles.push_back({style, TileName(style)});
  page.Motion = GalleryMotion{kMotionTileName,   MotionPlanText(motion->Plan), setting.MotionZoom,
                              setting.MotionFps, setting.ImageInterval,        motion->Frames};
  const std::string index = (out / "index.html").string();
  if (orbel::Result<void> r = ReplaceFile(index, GalleryPage(page)); !r)
    return Failure(r.Message());
  std::cout << index << '\n';
  return kExitOk;
}

const CommandRegistration kGallery(
    {"gallery",
     "gallery [--size WxH] [--step S] [--seed K] [--from OLD --to NEW] [--saver SAVER.scr]\n"
     "          [display options] OUTDIR   every transition style as an animation, the\n"
     "          second picture's motion (OUTDIR/motion.gif), and OUTDIR/index.html to\n"
     "          browse them and pick the saver's [Transitions]",
     RunGallery});

}  // namespace
}  // namespace orbeltool
