/*
 * Loads the settings a picture command works with and drives the show's own control on a headless
 * window and pump. ShowSettings::Load fills Setting through a settings store, kept so captions can
 * be looked up, then applies the command's overrides. SaverScreen's members are declared clock,
 * pump, installation, window, control, so the pump is installed before the window and control
 * exist and removed after they are gone. After SetUp, a picture is loaded with LoadPicture or
 * LoadMotionPicture, then shown with ShowAtOnce, RunTransition or PicturesOfTransition.
 */
#include "saver_show.h"

#include <algorithm>

#include "components/application.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "platform/shell_names.h"
#include "saver/picture_scrambling.h"
#include "settings/picture_caption.h"

namespace orbeltool {

namespace {

// Loads file into preparation as the runner loads a list picture: read
// whole and unscrambled in memory when the saver stores its pictures
// scrambled, else straight from the file.
orbel::Result<void> LoadListPicture(orbel::TPicturePreparation& preparation,
                                    const orbel::TSaverSetting& setting, const std::string& file) {
  // Without ImageEncrypt the file is decoded directly; with it the whole file is read, turned back
  // in place by ScramblePictureBytes and decoded from memory under the file's name.
  if (!setting.ImageEncrypt) return preparation.LoadFromFile(file);
  orbel::Result<std::string> bytes = preparation.Files().ReadFile(file);
  if (!bytes) return bytes.Failure();
  orbel::ScramblePictureBytes(*bytes);
  orbel::Result<void> r = preparation.LoadFromMemory(file, orbel::platform::AsBytes(*bytes));
  if (!r)
    return orbel::Error{r.Message() +
                        " (the saver stores its pictures scrambled: ImageEncrypt=1; see "
                        "'orbeltool scramble')"};
  return r;
}

}  // namespace

orbel::Result<std::unique_ptr<ShowSettings>> ShowSettings::Load(const ShowOptions& options) {
  auto settings = std::make_unique<ShowSettings>();
  if (options.Saver) {
    namespace platform = orbel::platform;
    // The store is given settings->Setting to load into, and is kept alive so SettingsFile can
    // hand out its file.
    settings->store_ = std::make_unique<orbel::TSettingsStore>(
        platform::SystemFileSystem(), platform::SystemRegistry(), platform::SystemShellNames(),
        settings->Setting);
    orbel::TSettingsStore& store = *settings->store_;
    store.LoadSettings(*options.Saver);
    // A saver without its settings file would run on the defaults: almost
    // surely a wrong path, so it is refused rather than shown.
    if (!platform::SystemFileSystem().FileExists(store.SettingsFileName()))
      return orbel::Error{"no settings file " + store.SettingsFileName()};
    if (const auto doc = store.SettingsFile()->Load(); !doc)
      return orbel::Error{"cannot read " + store.SettingsFileName() + ": " + doc.Message()};
  }
  // Overrides run after the saver's values, so a command-line option wins, and a later option wins
  // over an earlier one for the same field.
  for (const auto& apply : options.Overrides) apply(settings->Setting);
  settings->Window =
      options.Preview ? orbel::TShowWindow::kPreview : orbel::TShowWindow::kFullScreen;
  return settings;
}

const orbel::IniFile* ShowSettings::SettingsFile() const {
  return store_ ? store_->SettingsFile() : nullptr;
}

SaverScreen::PumpInstallation::PumpInstallation(orbel::platform::MessagePump& pump) {
  orbel::Application().SetPump(&pump);
}
SaverScreen::PumpInstallation::~PumpInstallation() { orbel::Application().SetPump(nullptr); }

SaverScreen::SaverScreen(const ShowSettings& settings, orbel::Size size)
    : settings_(settings),
      pump_(ticks_),
      installation_(pump_),
      window_(size.Width, size.Height),
      control_(orbel::platform::SystemFileSystem()) {
  // The control reads time from the virtual ticks, so a transition moves only as that clock is
  // read, not with wall time.
  control_.SetTickSource(&ticks_);
  control_.SetParent(&window_);
  // Frames are stepped one by one here, so no worker paces them.
  control_.SetThreaded(false);
}

// Runs before any member is destroyed, so the control stops while its window and pump still exist.
SaverScreen::~SaverScreen() { control_.Stop(); }

orbel::Result<void> SaverScreen::SetUp() {
  return orbel::ApplySettings(settings_.Setting, control_, settings_.Window);
}

std::string SaverScreen::RunnerCaption(const std::string& file) const {
  const orbel::TSaverSetting& s = settings_.Setting;
  if (s.CaptionForceHide || s.CaptionPosition == 0 ||
      settings_.Window == orbel::TShowWindow::kPreview)
    return "";
  return orbel::PictureCaption(settings_.SettingsFile(), file);
}

orbel::Result<void> SaverScreen::LoadPicture(const std::string& file, ShowTurn turn,
                                             const std::optional<std::string>& caption) {
  orbel::TPicturePreparation& preparation = control_.Preparation();
  orbel::TPreparationOptions& o = preparation.Options;
  // A given caption, even an empty one, replaces the runner's lookup.
  o.CaptionText = caption ? *caption : RunnerCaption(file);
  // The template where the show draws a caption at all, with the picture's
  // place in the saver's list (a picture outside it counts as a list of one).
  const orbel::TSaverSetting& s = settings_.Setting;
  const bool shown = !s.CaptionForceHide && s.CaptionPosition != 0 &&
                     settings_.Window != orbel::TShowWindow::kPreview;
  o.CaptionTemplate = shown ? s.CaptionTemplate : "";
  // Exact path match: a file third in a list of five gives 3 of 5; a file outside the list gives 1
  // of 1.
  const auto at = std::find(s.Pictures.begin(), s.Pictures.end(), file);
  o.PictureNumber = at == s.Pictures.end() ? 1 : static_cast<int32_t>(at - s.Pictures.begin()) + 1;
  o.PictureCount = at == s.Pictures.end() ? 1 : static_cast<int32_t>(s.Pictures.size());
  preparation.Options.RandomPosition = turn == ShowTurn::kLater && settings_.Setting.RandomPosition;
  return LoadListPicture(preparation, settings_.Setting, file);
}

orbel::Result<orbel::TMotionSource> SaverScreen::LoadMotionPicture(const std::string& file) {
  orbel::TPicturePreparation& preparation = control_.Preparation();
  // Set before loading so that preparation keeps the source for TakeMotionSource to hand over.
  preparation.Options.KeepMotionSource = true;
  if (orbel::Result<void> r = LoadPicture(file, ShowTurn::kFirst); !r) return r.Failure();
  std::optional<orbel::TMotionSource> source = preparation.TakeMotionSource();
  if (!source) return orbel::Error{"the picture was not prepared"};
  return std::move(*source);
}

void SaverScreen::ShowAtOnce() {
  control_.SetStyle(0);
  control_.Execute();
  window_.Update();
}

void SaverScreen::PrepareStart(orbel::TShowStyle style) {
  // Clearing first makes the transition start from the bare background instead of the previous
  // picture.
  if (settings_.Setting.ClearOldImage) {
    control_.Clear();
    control_.Update();
  }
  control_.SetStyle(style);
}

orbel::Result<void> SaverScreen::RunTransition(orbel::TShowStyle style,
                                               const std::function<void(uint8_t progress)>& frame) {
  PrepareStart(style);
  // Every frame the driver draws, the first one (at 0) included, ends in
  // SetProgress, which reports it here.
  bool drawn = false;
  // The callback captures drawn and frame by reference, so it is cleared right after Execute and
  // never outlives them.
  control_.OnProgress = [&](orbel::TCustomOrbelscreen*) {
    window_.Update();
    drawn = true;
    frame(control_.Progress());
  };
  control_.Execute();
  control_.OnProgress = nullptr;
  // No OnProgress call means not even the frame at 0 was drawn, which is taken as the transition
  // refusing this size.
  if (!drawn) return orbel::Error{"the transition cannot start at this picture size"};
  return orbel::Success();
}

orbel::Result<SaverScreen::TransitionPictures> SaverScreen::PicturesOfTransition(
    orbel::TShowStyle style) {
  PrepareStart(style);
  // Held at its start, the transition has made its two pictures.
  control_.SetManual(true);
  control_.Execute();
  orbel::Result<TransitionPictures> pictures =
      orbel::Error{"the transition cannot start at this picture size"};
  // Busy false means the transition never started, and the preset error is returned.
  if (control_.Busy())
    pictures = TransitionPictures{control_.OldBitmap()->Pixels(), control_.NewBitmap()->Pixels()};
  control_.Stop();
  // Manual mode is switched off again so a later RunTransition runs through.
  control_.SetManual(false);
  return pictures;
}

orbel::Result<orbel::Size> ShownPictureSize(const ShowSettings& settings, const std::string& file) {
  orbel::TPicture picture;
  orbel::TPreparationOptions options;
  // Only decoding is wanted, so the picture is not prepared; its width and height are read from
  // picture after loading, and the format set follows MoreFormats as in the show.
  options.PreparePicture = false;
  options.Formats =
      settings.Setting.MoreFormats ? orbel::PictureFormats::More : orbel::PictureFormats::Classic;
  orbel::TPicturePreparation preparation(std::move(options), orbel::platform::SystemFileSystem(),
                                         picture, orbel::Size{1, 1}, 0);
  if (orbel::Result<void> r = LoadListPicture(preparation, settings.Setting, file); !r)
    return r.Failure();
  return orbel::Size{picture.Width(), picture.Height()};
}

}  // namespace orbeltool
