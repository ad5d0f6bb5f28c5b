// The show runner: turns a host window into a slide show. It puts one
// picture-show control over the whole window, gives it the display options
// of the settings, and drives an endless cycle on one timer:
//
//   Timer tick (timer off, period := ImageInterval s)
//     -> NextPicture: the splash picture first, then the next list entry
//        (list order, random without an immediate repeat, or with NoRepeat
//        a shuffled deck kept between runs), its caption,
//        loaded into the control (unscrambled in memory when ImageEncrypt)
//     -> StartTransition: a style from the enabled set, Execute
//   Control's OnComplete -> timer on: the picture stays ImageInterval s.
//
// The first tick comes 100 ms after creation. The interval is thus the
// pause between the end of one transition and the next picture.
//
// While the interval runs (never during a transition) the picture the tick
// will choose is read and fitted on a worker (TPictureAhead), so the tick
// only places it, draws its caption and starts the transition. The tick
// still chooses as it always did; the random choice is seeded from the
// clock when the interval began, so it can be told ahead. A picture whose
// file changed since it was read ahead is read again, one that vanished
// leaves the picture shown, as without reading ahead.
//
// The show is silent: a missing, unreadable or undecodable picture, a
// failed background picture or a transition that cannot start is dropped
// where it happens and the cycle goes on. A cycle that starts no
// transition (the control holds no picture yet, or the transition could
// not be set up) gets no completion, so the runner itself switches the
// timer back on and the next picture is tried an interval later: one bad
// file never ends a show. An empty picture list shows only the control's
// Color; nothing is ever tried.
//
// Everything runs on the user-interface thread: the tick from the platform
// timer, the completion from the control (which delivers it there also
// when its transition runs on a worker).
//
// Motion ([Extras] Motion=1): every picture but the splash gets a motion
// plan, drawn from the process generator right after its transition style
// (a follower takes its leader's, as it takes the style); a picture that
// could not be prepared gets none. The control starts the transition to
// the picture with it, and from the transition's completion a second timer
// draws its frames over the interval (TShowMotion). A tick, a step and a
// transition stop the frames; a pause holds them and the resume goes on
// from there. Without the key nothing of this happens: no plan is drawn
// and nothing is kept.
//
// Several monitors: a runner may lead followers (the same show on every
// monitor), which take its picture and style on each of its ticks and never
// tick themselves; or several independent runners each start a given
// number of pictures further on in list order and draw from seeds of their
// own at random.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "components/control.h"
#include "components/timer.h"
#include "music/show_music.h"
#include "pictureshow/loading/picture_ahead.h"
#include "pictureshow/orbelscreen.h"
#include "pictureshow/show_settings.h"
#include "platform/file_system.h"
#include "platform/tick_source.h"
#include "saver/picture_deck.h"
#include "saver/show_motion.h"
#include "settings/settings_store.h"

namespace orbel {

// What a runner works with besides its window. Each must outlive it.
struct TShowServices {
  // The settings record (read, and SplashImage rewritten to the path
  // found), the settings file's "captions" section, and item paths.
  TSettingsStore& Store;
  // Where the pictures are read.
  platform::FileSystem& Files;
  // Told the player choice for MP3 files.
  TShowMusic& Music;
  // The control's clock, and the clock the random picture choice is
  // re-seeded from; the system's when null.
  platform::TickSource* Ticks = nullptr;
  // Where the full-screen show keeps its no-repeat deal between runs (in
  // Files); empty keeps none.
  std::string DealFile;
};

// The process's: SettingsStore(), the real file system, ProcessMusic(),
// the deal file of the store's saver name in the user's state folder.
TShowServices ProcessShowServices();

class TRunOrbelscreen {
 public:
  // Create: the control on host (which must outlive the runner), set up
  // from the settings, and the timer running with its first tick 100 ms
  // from now. Failures while setting up are dropped.
  // showOffset: how many pictures further on in list order the show
  // starts (0 the first entry), and what sets its random seeds apart.
  TRunOrbelscreen(TWinControl& host, TShowWindow window,
                  TShowServices services = ProcessShowServices(), int32_t showOffset = 0);
  TRunOrbelscreen(const TRunOrbelscreen&) = delete;
  TRunOrbelscreen& operator=(const TRunOrbelscreen&) = delete;
  // Stops the timer first, then the control (which waits for a running
  // transition's worker).
  ~TRunOrbelscreen() = default;

  // Read by the host windows: they stop Control and disable Timer when
  // they close.
  TOrbelscreen& Control() { return control_; }
  TTimer& Timer() { return timer_; }
  // The motion's frames; the host windows stop them when they close.
  TShowMotion& Motion() { return motion_; }

  // The list picture last chosen (empty before the first) and its position
  // in Pictures (-1 before the first).
  const std::string& FileName() const { return fileName_; }
  int32_t PictureIndex() const { return pictureIndex_; }
  bool IsPreview() const { return window_ == TShowWindow::kPreview; }
  // True until the first transition has been started; selects the splash.
  bool FirstPicture() const { return firstPicture_; }

  // From now on follower shows this runner's picture and transition style
  // right after this runner starts them, and its own timer stays off. A
  // follower added once this runner has shown a picture (a monitor that
  // came while the show runs) takes that picture at once. Both must live
  // as long as each other, or until RemoveFollower.
  void AddFollower(TRunOrbelscreen& follower);
  // follower no longer takes this runner's pictures (before it goes).
  void RemoveFollower(TRunOrbelscreen& follower);
  // Steering with Keys (the full-screen show only; a preview ignores it).
  // ShowNext: the next picture at once, with a transition, as if the
  // interval had passed; after ShowPrevious it goes forward again through
  // the pictures already shown before choosing new ones.
  void ShowNext();
  // The picture shown before the current one, at once, with a transition;
  // nothing before the second picture. Up to kMaxHistory pictures back.
  void ShowPrevious();
  // A paused show stays on its picture: the interval does not run (steps
  // still show their picture), until it is resumed, when the picture stays
  // a whole interval.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }
  static constexpr size_t kMaxHistory = 1000;

 private:
  TSaverSetting& Setting() { return services_.Store.Setting(); }
  void ApplySettings();
  void TimerTick();
  void TransitionComplete();
  // The timer on for a new interval, and the picture it ends with read
  // ahead.
  void StartInterval();
  void PrepareAhead();
  // The list position the next tick will choose, told without choosing it
  // (nothing drawn, no deal kept, no history moved); none when it cannot be
  // told ahead.
  std::optional<int32_t> UpcomingPicture();
  void SeedPictureChoice();
  int32_t NextPictureInOrder(int32_t n) const;
  bool SplashPending();
  void NextPicture();
  int32_t NextDealtPicture();
  // Loads fileName_ with its caption; nothing when it does not exist.
  void LoadChosenPicture();
  bool Steerable() const;
  void RestartInterval();
  void UpdateCaption();
  void LoadScrambledPicture(const std::string& name);
  void StartTransition();
  // With Motion: the plan of the picture the transition brings (drawn, or
  // the leader's), handed to the control with what it is drawn from.
  void SetUpMotion();
  // The frames of the shown picture's motion from now, over the interval.
  void StartMotion();
  // This runner's motion and its followers'.
  std::vector<TShowMotion*> MotionsLed();
  // The follower's tick: this leader's choice of picture, style and plan.
  void FollowTick(int32_t pictureIndex, TShowStyle style, const TMotionPlan& plan);

  TShowServices services_;
  TShowWindow window_;
  // Declared before the timer, so the timer (and with it every further
  // tick) goes first.
  TOrbelscreen control_;
  TPictureAhead ahead_;
  TTimer timer_;
  // After the control: its frames stop before the control goes.
  TShowMotion motion_{control_};
  // The motion plan of the picture last started (the one followers take).
  TMotionPlan motionPlan_;
  // The clock when the running interval began: the random choice's seed.
  uint32_t intervalStart_ = 0;
  std::string fileName_;
  int32_t pictureIndex_ = -1;
  bool firstPicture_ = true;
  int32_t showOffset_ = 0;
  // The style of the transition last started (the one followers take).
  TShowStyle style_ = 0;
  std::vector<TRunOrbelscreen*> followers_;
  // A follower is led_; inLeadersTick_ is set while it runs its leader's
  // tick, when pictureIndex_ and style_ hold the leader's choices.
  bool led_ = false;
  bool inLeadersTick_ = false;
  // NoRepeat's deck, made at the first random choice.
  std::optional<TPictureDeck> deck_;
  // With Keys: the list positions shown, oldest first, and which of them is
  // on the screen (steps back move it, steps forward and ticks move it on
  // before new pictures are chosen).
  std::vector<int32_t> history_;
  size_t historyAt_ = 0;
  bool paused_ = false;
};

}  // namespace orbel
