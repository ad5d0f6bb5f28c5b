// The start the picture commands share: the settings loaded and the
// options applied, the generator seeded, and a screen set up from them; for
// transition and frame also the two pictures loaded, the first one shown,
// and the transition to the second begun.
#pragma once

#include <memory>
#include <string>

#include "base/result.h"
#include "saver_show.h"
#include "show_options.h"

namespace orbeltool {

struct ShowStart {
  std::unique_ptr<ShowSettings> Settings;
  std::unique_ptr<SaverScreen> Screen;
};

// The screen is --screen or the size of firstPicture as the show reads it.
// Failures (a saver or picture that cannot be read, a background picture
// that cannot be used) carry one line.
orbel::Result<ShowStart> StartShow(const ShowOptions& options, const std::string& firstPicture);

// Shows from at once and loads to, both prepared as the show's first and
// second picture, and gives the style of the transition between them:
// --style, or drawn from the enabled styles as the runner draws it (said on
// stderr). The pace is the settings' unless --step is given.
orbel::Result<orbel::TShowStyle> LoadPicturePair(SaverScreen& screen, const ShowSettings& settings,
                                                 const ShowOptions& options,
                                                 const std::string& from, const std::string& to);

}  // namespace orbeltool
