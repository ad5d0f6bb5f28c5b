/*
 * Builds the starting state the picture commands share. StartShow loads the settings, seeds the
 * process generator from --seed (or randomizes it), and takes the screen size from --screen or
 * from the first picture as the settings read it. It then sets up a SaverScreen, which it returns
 * together with the settings in a ShowStart. LoadPicturePair works on that screen: it loads and
 * shows the first picture, loads the second, applies --step, and returns --style or a style drawn
 * from the enabled transitions.
 */
#include "show_start.h"

#include <iostream>

#include "base/random.h"
#include "saver/show_choices.h"

namespace orbeltool {

namespace {

// Prefixes a failure with the file it concerns, as in "cannot load a.jpg: <message>"; a success
// passes through unchanged.
orbel::Result<void> Loaded(orbel::Result<void> r, const std::string& file) {
  if (!r) return orbel::Error{"cannot load " + file + ": " + r.Message()};
  return r;
}

}  // namespace

orbel::Result<ShowStart> StartShow(const ShowOptions& options, const std::string& firstPicture) {
  orbel::Result<std::unique_ptr<ShowSettings>> settings = ShowSettings::Load(options);
  if (!settings) return settings.Failure();
  // After the settings: loading them seeds the generator from the clock.
  if (options.Seed)
    orbel::ProcessRandom::Seed(*options.Seed);
  else
    orbel::Randomize();
  // The zero size is only a placeholder: one of the two branches below always replaces it.
  orbel::Size size{0, 0};
  if (options.Screen) {
    size = *options.Screen;
  } else {
    orbel::Result<orbel::Size> shown = ShownPictureSize(**settings, firstPicture);
    if (!shown) return Loaded(shown.Failure(), firstPicture).Failure();
    size = *shown;
  }
  // Screen is created only after the settings have moved into start. The SaverScreen is built from
  // *start.Settings, and the heap object behind the unique_ptr keeps its address through the move.
  ShowStart start{std::move(*settings), nullptr};
  start.Screen = std::make_unique<SaverScreen>(*start.Settings, size);
  // A background picture that fails to set up ends the command with an error instead of falling
  // back to the colour.
  if (orbel::Result<void> r = start.Screen->SetUp(); !r)
    return orbel::Error{
        "cannot use the background picture (" + r.Message() +
        "); the saver would show BackgroundColor instead, as --background-kind 0 does"};
  return start;
}

orbel::Result<orbel::TShowStyle> LoadPicturePair(SaverScreen& screen, const ShowSettings& settings,
                                                 const ShowOptions& options,
                                                 const std::string& from, const std::string& to) {
  if (orbel::Result<void> r = Loaded(screen.LoadPicture(from, ShowTurn::kFirst), from); !r)
    return r.Failure();
  // The first picture is shown at once before the second is loaded, so it is already on screen
  // when the transition to the second picture begins.
  screen.ShowAtOnce();
  if (orbel::Result<void> r = Loaded(screen.LoadPicture(to, ShowTurn::kLater), to); !r)
    return r.Failure();
  // Only --step overrides the pace; otherwise the screen keeps the pace from the settings.
  if (options.Step) screen.Control().SetStep(*options.Step);
  if (options.Style) return *options.Style;
  const orbel::TShowStyle style =
      orbel::ChooseTransitionStyle(settings.Setting.Transitions, orbel::Random);
  // The style is printed as its number so that the draw can be repeated with --style.
  std::cerr << "orbeltool: style " << int{style} << " drawn from the enabled styles\n";
  return style;
}

}  // namespace orbeltool
