// The options of the commands that show pictures the way a saver does
// (prepare, transition, frame, motion, gallery): the saver whose settings apply
// (--saver), each display setting as an option that overrides it, and the
// commands' own options. Every display option writes the field of the
// settings record that one key of the settings file fills (SettingKeys()),
// so without --saver an option left out has the settings file's default,
// as a saver with an empty settings file would show it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "pictureshow/motion/motion_path.h"
#include "raster/geometry.h"
#include "settings/saver_setting.h"

namespace orbeltool {

// Which command parses: each takes the display options and a few of its own.
enum class ShowCommand : uint8_t { kPrepare, kTransition, kFrame, kMotion, kGallery };

// One display option and the key of the settings file whose field it sets.
struct SettingOption {
  std::string_view Name;     // "--size-mode"
  std::string_view Section;  // "Set"
  std::string_view Key;      // "ImageSize"
  int32_t Min = 0, Max = 0;  // the values a number option takes
};
// Every display option that stands for exactly one key. (--caption-xy
// sets X and Y, --background and --background-kind the background keys.)
const std::vector<SettingOption>& SettingOptions();

struct ShowOptions {
  std::optional<std::string> Saver;  // absolute path of the saver executable
  // The display options given, applied in command-line order over the
  // settings the saver (or the defaults) gave.
  std::vector<std::function<void(orbel::TSaverSetting&)>> Overrides;
  bool Preview = false;
  std::optional<orbel::Size> Screen;  // --screen; the gallery's --size
  std::optional<uint32_t> Seed;
  // prepare
  std::optional<std::string> Caption;
  std::optional<orbel::Size> Previous;
  // transition and frame
  std::optional<uint8_t> Style;
  std::optional<uint16_t> Step;
  std::optional<uint8_t> Progress;      // frame only, required there
  std::string FrameExtension = ".bmp";  // transition's and motion's frame files: .bmp or .png
  // motion
  std::optional<orbel::TMotionPlan> Plan;
  // gallery
  std::optional<std::string> From, To;
  std::vector<std::string> Files;  // the positional arguments, in order
};

// Parses args; a failure carries one line naming the bad argument.
orbel::Result<ShowOptions> ParseShowOptions(ShowCommand command,
                                            const std::vector<std::string>& args);

// The display options in one line each, for the commands' help text.
std::string DisplayOptionsUsage();

}  // namespace orbeltool
