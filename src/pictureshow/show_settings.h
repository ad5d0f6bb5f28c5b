// The settings record as a picture-show control sees it: one function that
// gives a control every display option the settings hold when a show
// starts, so the show runner, the tool and every front end set a control
// up the same way.
//
// What changes from picture to picture is the runner's: the caption text of
// each picture, the transition style, and RandomPosition, which it hands
// over only when a transition starts (so the first picture of a show is
// always centred).
#pragma once

#include <cstdint>
#include <optional>

#include "base/result.h"
#include "pictureshow/orbelscreen.h"
#include "settings/saver_setting.h"

namespace orbel {

// How a transition is paced: Progress moves by Step per frame, at most one
// frame every Delay milliseconds.
struct TEffectSpeed {
  uint16_t Step;
  uint16_t Delay;
  friend bool operator==(const TEffectSpeed&, const TEffectSpeed&) = default;
};

// The pace of the speed setting EffectSpeed2, 1 (fastest) to 5 (slowest);
// nullopt for any other value, which leaves the control's pace as it is.
std::optional<TEffectSpeed> EffectSpeedOf(int32_t effectSpeed2);

// Which window the show runs in. The preview shows neither a caption nor a
// background picture, and pads every picture to the whole control.
enum class TShowWindow : uint8_t { kFullScreen, kPreview };

// Sets control up for a show from setting: the control fills its parent
// (alClient) with the picture centred, unstretched and not sized to the
// picture, no paint background of its own; SizeMode, Color, PreviewMode,
// the pace, the caption's position and font, the preparation background
// and the transparency from the settings.
//
// The background picture (Back_Image_Filename, full screen only, when
// Back_Mode_UseColor is off) is read through the control's file system onto
// the new Color. The result is a failure only when the settings ask for a
// background picture that could not be used; the control is then set up
// with the plain colour background all the same (the saver ignores it, the
// tool reports it).
Result<void> ApplySettings(const TSaverSetting& setting, TCustomOrbelscreen& control,
                           TShowWindow window);

}  // namespace orbel
