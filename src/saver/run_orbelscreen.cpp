#include "saver/run_orbelscreen.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "base/random.h"
#include "platform/user_folders.h"
#include "saver/deal_file.h"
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
  TSettingsStore& store = SettingsStore();
  return {store, platform::SystemFileSystem(), ProcessMusic(), nullptr,
          DealFilePath(platform::UserStateFolder(), store.SaverName())};
}

TRunOrbelscreen::TRunOrbelscreen(TWinControl& host, TShowWindow window, TShowServices services,
                                 int32_t showOffset)
    : services_(services),
      window_(window),
      control_(services.Files),
      ahead_(services.Files),
      showOffset_(showOffset) {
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
    timer_.SetOnTimer([this](TTimer*) { TimerTick(); });
    firstPicture_ = true;
    StartInterval();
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
  motion_.Stop();
  timer_.SetInterval(IntervalMs(Setting().ImageInterval));
  NextPicture();
  StartTransition();
  for (TRunOrbelscreen* f : followers_) f->FollowTick(pictureIndex_, style_, motionPlan_);
}

void TRunOrbelscreen::TransitionComplete() {
  // A follower's picture moves too, over its leader's interval; a paused
  // show's waits at its first frame for the resume.
  StartMotion();
  if (paused_) {
    motion_.Hold();
    return;
  }
  if (!led_) StartInterval();
}

void TRunOrbelscreen::StartMotion() {
  if (Setting().Motion) motion_.Start(IntervalMs(Setting().ImageInterval), Setting().MotionFps);
}

void TRunOrbelscreen::StartInterval() {
  timer_.SetEnabled(true);
  intervalStart_ = control_.Ticks().GetTickCount();
  PrepareAhead();
}

void TRunOrbelscreen::PrepareAhead() {
  try {
    const std::optional<int32_t> next = UpcomingPicture();
    if (!next) return;
    const std::string& name = Setting().Pictures[static_cast<size_t>(*next)];
    const bool scrambled = Setting().ImageEncrypt;
    ahead_.Start(
        control_.Preparation().FitRequest(name), scrambled,
        scrambled ? TPictureAhead::Transform(ScramblePictureBytes) : TPictureAhead::Transform());
  } catch (...) {
    // Nothing ahead: the picture is read in its turn.
  }
}

void TRunOrbelscreen::AddFollower(TRunOrbelscreen& follower) {
  follower.led_ = true;
  follower.timer_.SetEnabled(false);
  followers_.push_back(&follower);
  // A late follower shows what the leader shows: the splash while no list
  // picture came after it, else the leader's picture, without the splash.
  follower.firstPicture_ = firstPicture_ || pictureIndex_ < 0;
  if (!firstPicture_) follower.FollowTick(pictureIndex_, style_, motionPlan_);
}

void TRunOrbelscreen::RemoveFollower(TRunOrbelscreen& follower) {
  std::erase(followers_, &follower);
}

void TRunOrbelscreen::FollowTick(int32_t pictureIndex, TShowStyle style, const TMotionPlan& plan) {
  // The leader's choices stand in for this runner's own draws for the
  // length of one tick; pictureIndex_ then names the leader's picture.
  motion_.Stop();
  pictureIndex_ = pictureIndex;
  style_ = style;
  motionPlan_ = plan;
  inLeadersTick_ = true;
  NextPicture();
  StartTransition();
  inLeadersTick_ = false;
}

// A follower takes its steps from its leader.
bool TRunOrbelscreen::Steerable() const {
  return !IsPreview() && !led_ && services_.Store.Setting().Keys;
}

void TRunOrbelscreen::ShowNext() {
  if (Steerable()) TimerTick();
}

void TRunOrbelscreen::ShowPrevious() {
  if (!Steerable() || historyAt_ == 0 || historyAt_ >= history_.size()) return;
  timer_.SetEnabled(false);
  motion_.Stop();
  timer_.SetInterval(IntervalMs(Setting().ImageInterval));
  try {
    --historyAt_;
    pictureIndex_ = history_[historyAt_];
    fileName_ = Setting().Pictures.at(static_cast<size_t>(pictureIndex_));
    LoadChosenPicture();
  } catch (...) {
    // As a tick's picture: this step shows what the control holds.
  }
  StartTransition();
  for (TRunOrbelscreen* f : followers_) f->FollowTick(pictureIndex_, style_, motionPlan_);
}

void TRunOrbelscreen::SetPaused(bool paused) {
  if (!Steerable() || paused == paused_) return;
  paused_ = paused;
  // The motion holds its frame with the show, on every monitor.
  for (TShowMotion* m : MotionsLed()) paused_ ? m->Hold() : m->Resume();
  if (paused_) {
    timer_.SetEnabled(false);
    return;
  }
  RestartInterval();
}

void TRunOrbelscreen::RestartInterval() {
  // A running transition switches the timer on when it completes.
  if (control_.Busy() || led_) return;
  timer_.SetEnabled(false);
  timer_.SetEnabled(true);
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
               n > 0 && inLeadersTick_) {
      // A follower shows the leader's picture, already in pictureIndex_.
      pictureIndex_ = std::clamp(pictureIndex_, 0, n - 1);
      fileName_ = s.Pictures[static_cast<size_t>(pictureIndex_)];
    } else if (n > 0 && historyAt_ + 1 < history_.size()) {
      // Forward again through what was shown before a step back.
      pictureIndex_ = history_[++historyAt_];
      fileName_ = s.Pictures[static_cast<size_t>(pictureIndex_)];
    } else if (n > 0) {
      if (s.RandomImage) {
        SeedPictureChoice();
        pictureIndex_ =
            s.NoRepeat ? NextDealtPicture() : NextRandomPicture(pictureIndex_, n, Random);
      } else {
        pictureIndex_ = NextPictureInOrder(n);
      }
      fileName_ = s.Pictures[static_cast<size_t>(pictureIndex_)];
      if (Steerable()) {
        history_.push_back(pictureIndex_);
        if (history_.size() > kMaxHistory) history_.erase(history_.begin());
        historyAt_ = history_.size() - 1;
      }
    }
    LoadChosenPicture();
  } catch (...) {
    // Out of memory or the like: this cycle shows what the control holds.
  }
}

void TRunOrbelscreen::LoadChosenPicture() {
  // On the splash cycle fileName_ is still empty.
  if (fileName_.empty() || !services_.Files.FileExists(fileName_)) {
    ahead_.Drop();
    return;
  }
  // Before loading: the caption is drawn into the prepared picture.
  UpdateCaption();
  // The picture read ahead when it is this one, from the file as it is
  // now; else the file is read here.
  TPicturePreparation& preparation = control_.Preparation();
  const TFitRequest request = preparation.FitRequest(fileName_);
  PictureFacts facts;
  if (const std::unique_ptr<TPicture> fitted = ahead_.Take(request, Setting().ImageEncrypt, &facts);
      fitted && preparation.LoadFitted(request, *fitted, facts))
    return;
  if (Setting().ImageEncrypt)
    LoadScrambledPicture(fileName_);
  else
    (void)control_.LoadFromFile(fileName_);
}

void TRunOrbelscreen::SeedPictureChoice() {
  // The order depends on the clock alone, whatever else drew from the
  // generator since the last picture: the clock when the interval began,
  // so the picture can be told (and read ahead) before the interval ends.
  // Shows side by side each add their offset, so they do not draw the same
  // pictures.
  ProcessRandom::Seed(intervalStart_ + static_cast<uint32_t>(showOffset_) * kShowSeedSpacing);
}

int32_t TRunOrbelscreen::NextPictureInOrder(int32_t n) const {
  return pictureIndex_ < 0 ? FirstPictureInOrder(showOffset_, n)
                           : ::orbel::NextPictureInOrder(pictureIndex_, n);
}

std::optional<int32_t> TRunOrbelscreen::UpcomingPicture() {
  const TSaverSetting& s = Setting();
  const auto n = static_cast<int32_t>(std::min<size_t>(s.Pictures.size(), INT32_MAX));
  // The splash, and a follower's pictures (its leader's choice), are
  // read in their turn.
  if (n <= 0 || led_ || (firstPicture_ && s.ShowSplash)) return std::nullopt;
  if (historyAt_ + 1 < history_.size()) return history_[historyAt_ + 1];
  if (!s.RandomImage) return NextPictureInOrder(n);
  // The draw the tick will make, on the generator's state as it will be
  // then (seeded afresh), leaving the state as it was. A no-repeat deck
  // not dealt yet is read from its file at the first tick: nothing ahead.
  if (s.NoRepeat && !deck_) return std::nullopt;
  const uint32_t state = ProcessRandom::State();
  SeedPictureChoice();
  int32_t next = -1;
  if (s.NoRepeat) {
    TPictureDeck deck = *deck_;
    next = deck.Next(Random);
  } else {
    next = NextRandomPicture(pictureIndex_, n, Random);
  }
  ProcessRandom::Seed(state);
  if (next < 0 || next >= n) return std::nullopt;
  return next;
}

int32_t TRunOrbelscreen::NextDealtPicture() {
  const TSaverSetting& s = Setting();
  // The preview deals for itself: it neither continues nor moves the deal
  // of the full-screen show.
  // One deal file a saver: the shows of other monitors deal for themselves.
  const bool keep = !IsPreview() && showOffset_ == 0 && !services_.DealFile.empty();
  if (!deck_) {
    std::optional<TDeal> saved;
    // A kept deal is continued only where it can be kept further: a file
    // that cannot be written (read-only) would start every run at the same
    // place, so it counts as no deal at all.
    if (keep) {
      if (Result<TDeal> deal = LoadDeal(services_.Files, services_.DealFile, s.Pictures);
          deal && SaveDeal(services_.Files, services_.DealFile, *deal))
        saved = *deal;
    }
    deck_.emplace(s.Pictures, saved);
  }
  const int32_t index = deck_->Next(Random);
  // Kept after every picture: a saver is often ended by the system without
  // notice, and the next start goes on from here. A failed write keeps the
  // show going on the deal in memory.
  if (keep) (void)SaveDeal(services_.Files, services_.DealFile, deck_->Deal());
  return index;
}

void TRunOrbelscreen::UpdateCaption() {
  const TSaverSetting& s = Setting();
  TPreparationOptions& o = control_.Preparation().Options;
  std::string& caption = o.CaptionText;
  caption.clear();
  o.CaptionTemplate.clear();
  if (s.CaptionForceHide || s.CaptionPosition == 0 || IsPreview()) return;
  caption = PictureCaption(services_.Store.SettingsFile(), fileName_);
  o.CaptionTemplate = s.CaptionTemplate;
  o.PictureNumber = pictureIndex_ + 1;
  o.PictureCount = static_cast<int32_t>(std::min<size_t>(s.Pictures.size(), INT32_MAX));
  if (!caption.empty() || !o.CaptionTemplate.empty()) control_.Refresh();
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
      control_.SetMotion(std::nullopt);
      (void)control_.Preparation().TakeMotionSource();
    } else {
      const TShowStyle style =
          inLeadersTick_ ? style_ : ChooseTransitionStyle(s.Transitions, Random);
      style_ = style;
      SetUpMotion();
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
  if (!control_.Busy() && !timer_.Enabled() && !led_ && !paused_) StartInterval();
}

void TRunOrbelscreen::SetUpMotion() {
  const TSaverSetting& s = Setting();
  // Without the key nothing is drawn: a seeded show without it draws the
  // numbers it always drew.
  if (!s.Motion) return;
  if (!inLeadersTick_) motionPlan_ = ChooseMotionPlan();
  std::optional<TMotionSource> source = control_.Preparation().TakeMotionSource();
  if (!source) {
    // This cycle's picture was not prepared: it stands still.
    control_.SetMotion(std::nullopt);
    return;
  }
  control_.SetMotion(TPictureMotion{std::move(*source), motionPlan_, s.MotionZoom});
}

std::vector<TShowMotion*> TRunOrbelscreen::MotionsLed() {
  std::vector<TShowMotion*> motions{&motion_};
  for (TRunOrbelscreen* f : followers_) motions.push_back(&f->motion_);
  return motions;
}

}  // namespace orbel
