#include "saver/run_orbelscreen.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "base/random.h"
#include "saver/picture_scrambling.h"
#include "saver/show_choices.h"
#include "settings/paths.h"
#include "settings/picture_caption.h"

namespace orbel {

namespace {

constexpr uint32_t kFirstTickMs = 100;
// Between the random seeds of shows that run side by side on one clock: a
// prime, so no two offsets' sequences line up.
constexpr uint32_t kShowSeedSpacing = 7919;

// ImageInterval seconds as a timer period. 0 or less gives 0, a timer that
// never fires: the show stays on its picture.
uint32_t IntervalMs(int32_t seconds) {
  return static_cast<uint32_t>(std::clamp<int64_t>(int64_t{seconds} * 1000, 0, UINT32_MAX));
}

}  // namespace

TShowServices ProcessShowServices() {
  return {SettingsStore(), platform::SystemFileSystem(), ProcessMusic(), nullptr};
}

TRunOrbelscreen::TRunOrbelscreen(TWinControl& host, TShowWindow window, TShowServices services,
                                 int32_t showOffset)
    : services_(services), window_(window), control_(services.Files), showOffset_(showOffset) {
  try {
    control_.SetTickSource(services_.Ticks);
    control_.SetParent(&host);
    // The whole set-up of the control (filling the window, centred,
    // unstretched, no paint background, preview mode, the display options
    // of the settings) is the one mapping in show_settings.
    ApplySettings();
    control_.OnComplete = [this](TCustomOrbelscreen*) { TransitionComplete(); };
    fileName_.clear();
    pictureIndex_ = -1;
    timer_.SetInterval(kFirstTickMs);
    timer_.SetEnabled(true);
    timer_.SetOnTimer([this](TTimer*) { TimerTick(); });
    firstPicture_ = true;
  } catch (...) {
    // The runner stays in the state reached; the saver shows what it can.
  }
}

void TRunOrbelscreen::ApplySettings() {
  services_.Music.SetUseMediaPlayerForMp3(Setting().MediaPlayerMp3);
  // A background picture that cannot be used leaves the plain colour; the
  // show does not report it.
  (void)::orbel::ApplySettings(Setting(), control_, window_);
}

void TRunOrbelscreen::TimerTick() {
  timer_.SetEnabled(false);
  timer_.SetInterval(IntervalMs(Setting().ImageInterval));
  NextPicture();
  StartTransition();
  for (TRunOrbelscreen* f : followers_) f->FollowTick(pictureIndex_, style_);
}

void TRunOrbelscreen::TransitionComplete() {
  if (!led_) timer_.SetEnabled(true);
}

void TRunOrbelscreen::AddFollower(TRunOrbelscreen& follower) {
  follower.led_ = true;
  follower.timer_.SetEnabled(false);
  followers_.push_back(&follower);
}

void TRunOrbelscreen::FollowTick(int32_t pictureIndex, TShowStyle style) {
  // The leader's choices stand in for this runner's own draws for the
  // length of one tick; pictureIndex_ then names the leader's picture.
  pictureIndex_ = pictureIndex;
  style_ = style;
  inLeadersTick_ = true;
  NextPicture();
  StartTransition();
  inLeadersTick_ = false;
}

bool TRunOrbelscreen::SplashPending() {
  TSaverSetting& s = Setting();
  if (!firstPicture_ || !s.ShowSplash) return false;
  Result<std::string> path = services_.Store.ResolveItemPath(s.SplashImage);
  if (!path) return false;
  s.SplashImage = std::move(*path);
  return true;
}

void TRunOrbelscreen::NextPicture() {
  try {
    TSaverSetting& s = Setting();
    if (SplashPending()) {
      // The splash is shown as it is: no caption, never scrambled, and the
      // list position does not move.
      (void)control_.LoadFromFile(s.SplashImage);
    } else if (const auto n = static_cast<int32_t>(std::min<size_t>(s.Pictures.size(), INT32_MAX));
               n > 0) {
      if (inLeadersTick_) {
        // A follower shows the leader's picture, already in pictureIndex_.
        pictureIndex_ = std::clamp(pictureIndex_, 0, n - 1);
      } else if (s.RandomImage) {
        // The order depends on the clock alone, whatever else drew from the
        // generator since the last picture; shows side by side each add
        // their offset, so they do not draw the same pictures.
        ProcessRandom::Seed(control_.Ticks().GetTickCount() +
                            static_cast<uint32_t>(showOffset_) * kShowSeedSpacing);
        pictureIndex_ = NextRandomPicture(pictureIndex_, n, Random);
      } else {
        pictureIndex_ = pictureIndex_ < 0 ? FirstPictureInOrder(showOffset_, n)
                                          : NextPictureInOrder(pictureIndex_, n);
      }
      fileName_ = s.Pictures[static_cast<size_t>(pictureIndex_)];
    }
    // On the splash cycle fileName_ is still empty.
    if (fileName_.empty() || !services_.Files.FileExists(fileName_)) return;
    // Before loading: the caption is drawn into the prepared picture.
    UpdateCaption();
    if (s.ImageEncrypt)
      LoadScrambledPicture(fileName_);
    else
      (void)control_.LoadFromFile(fileName_);
  } catch (...) {
    // Out of memory or the like: this cycle shows what the control holds.
  }
}

void TRunOrbelscreen::UpdateCaption() {
  const TSaverSetting& s = Setting();
  std::string& caption = control_.Preparation().Options.CaptionText;
  caption.clear();
  if (s.CaptionForceHide || s.CaptionPosition == 0 || IsPreview()) return;
  caption = PictureCaption(services_.Store.SettingsFile(), fileName_);
  if (!caption.empty()) control_.Refresh();
}

void TRunOrbelscreen::LoadScrambledPicture(const std::string& name) {
  Result<std::string> bytes = services_.Files.ReadFile(name);
  if (!bytes) return;
  ScramblePictureBytes(*bytes);
  (void)control_.LoadFromMemory(name, platform::AsBytes(*bytes));
}

void TRunOrbelscreen::StartTransition() {
  TSaverSetting& s = Setting();
  if (s.Pictures.empty()) return;
  try {
    if (control_.Busy()) control_.Stop();
    if (SplashPending()) {
      // The splash appears at once over the bare background.
      control_.Clear();
      control_.Update();
      control_.SetStyle(0);
      control_.SetReverse(false);
      style_ = 0;
    } else {
      const TShowStyle style =
          inLeadersTick_ ? style_ : ChooseTransitionStyle(s.Transitions, Random);
      style_ = style;
      // Handed over after this cycle's picture was loaded and placed, so
      // it applies from the second picture on.
      control_.Preparation().Options.RandomPosition = s.RandomPosition;
      control_.SetStyle(style);
      if (s.ClearOldImage) {
        control_.Clear();
        control_.Update();
      }
    }
    control_.Execute();
  } catch (...) {
    // The transition could not be set up; handled below like no start.
  }
  firstPicture_ = false;
  // Neither running nor completed: no completion will switch the timer on,
  // so the next picture is tried an interval from now.
  if (!control_.Busy() && !timer_.Enabled() && !led_) timer_.SetEnabled(true);
}

}  // namespace orbel
