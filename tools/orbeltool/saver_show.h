// What the picture commands show: a saver's settings (or the defaults) with
// the command's display options over them, and a screen on which the
// show's own control prepares pictures and runs transitions exactly as the
// show runner does - set up by the same ApplySettings, captions from the
// same [captions] lookup, scrambled pictures unscrambled in memory,
// RandomPosition from the second picture on, ClearOldImage before a
// transition - without a window system (a headless window and pump on a
// clock that moves only when read).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "hosts/headless/headless_window.h"
#include "pictureshow/orbelscreen.h"
#include "pictureshow/show_settings.h"
#include "platform/headless/headless_pump.h"
#include "platform/headless/virtual_ticks.h"
#include "settings/settings_store.h"
#include "show_options.h"

namespace orbeltool {

// The settings a picture command works with.
class ShowSettings {
 public:
  // The saver's settings as its start-up loads them (a failure when its
  // settings file is missing or unreadable), or the defaults without
  // --saver; then the display options in command-line order.
  static orbel::Result<std::unique_ptr<ShowSettings>> Load(const ShowOptions& options);

  orbel::TSaverSetting Setting;
  orbel::TShowWindow Window = orbel::TShowWindow::kFullScreen;
  // The saver's settings file (for [captions]); null without a saver.
  const orbel::IniFile* SettingsFile() const;

 private:
  std::unique_ptr<orbel::TSettingsStore> store_;
};

// Whether a picture comes first in a show: the runner hands RandomPosition
// to the control only after the first picture has been placed.
enum class ShowTurn : uint8_t { kFirst, kLater };

class SaverScreen {
 public:
  // A screen of the given size; settings must outlive it. Installs its own
  // message pump for its lifetime (one screen at a time).
  SaverScreen(const ShowSettings& settings, orbel::Size size);
  ~SaverScreen();
  SaverScreen(const SaverScreen&) = delete;
  SaverScreen& operator=(const SaverScreen&) = delete;

  // Sets the control up from the settings. A failure only when they ask
  // for a background picture that cannot be used; the show would then use
  // BackgroundColor, and the screen is set up so.
  orbel::Result<void> SetUp();

  // Loads and prepares file into the control as the runner does, with the
  // given caption text (the runner's when none is given).
  orbel::Result<void> LoadPicture(const std::string& file, ShowTurn turn,
                                  const std::optional<std::string>& caption = std::nullopt);
  // Loads file as the show's first picture (as LoadPicture) and gives what
  // its motion is drawn from, as the show keeps it with [Extras] Motion.
  orbel::Result<orbel::TMotionSource> LoadMotionPicture(const std::string& file);
  // Brings the loaded picture on the screen at once (style 0).
  void ShowAtOnce();
  // Runs the transition to the loaded picture with style, as the runner
  // starts it (ClearOldImage clears the screen first) and the driver paces
  // it; after each frame has reached the screen, frame(progress) is called.
  // A failure when no frame was drawn (no picture, bitmaps refused).
  orbel::Result<void> RunTransition(orbel::TShowStyle style,
                                    const std::function<void(uint8_t progress)>& frame);
  // The two pictures the transition to the loaded picture with style
  // would start from: what the screen shows where the picture will lie
  // (the bare background with ClearOldImage), and the picture.
  struct TransitionPictures {
    orbel::Bitmap Old, New;
  };
  orbel::Result<TransitionPictures> PicturesOfTransition(orbel::TShowStyle style);

  orbel::TOrbelscreen& Control() { return control_; }
  // What the screen shows.
  const orbel::Bitmap& Surface() const { return window_.Surface(); }

 private:
  // The pump is installed before the window and the control exist and
  // removed after they are gone.
  struct PumpInstallation {
    explicit PumpInstallation(orbel::platform::MessagePump& pump);
    ~PumpInstallation();
  };

  // The caption the runner gives a list picture: none when hidden, without
  // a position or in the preview; else its [captions] entry or its name.
  std::string RunnerCaption(const std::string& file) const;
  // What the runner does before it executes a transition: ClearOldImage
  // clears the screen, and the style is set.
  void PrepareStart(orbel::TShowStyle style);

  const ShowSettings& settings_;
  orbel::platform::VirtualTicks ticks_;
  orbel::platform::HeadlessPump pump_;
  PumpInstallation installation_;
  orbel::platform::HeadlessWindow window_;
  orbel::TOrbelscreen control_;
};

// The size of a picture as the show decodes it (Exif orientation applied),
// read as the settings read list pictures (unscrambled with ImageEncrypt).
orbel::Result<orbel::Size> ShownPictureSize(const ShowSettings& settings, const std::string& file);

}  // namespace orbeltool
