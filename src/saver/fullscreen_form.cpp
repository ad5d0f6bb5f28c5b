/*
 * Runs the full-screen saver's window handlers over one main show runner and one runner per extra
 * monitor window that is not black. Windows added before FormShow are only recorded and get their
 * runners when the main one is made; windows added later start at once. Each input message is
 * decided once, may close the saver through the password check, and steers every runner. FormClose
 * stops the runners without destroying them, so a later FormShow executes the same runners again.
 */
#include "saver/fullscreen_form.h"

#include <algorithm>

#include "base/random.h"

namespace orbel {

namespace {
constexpr uint32_t kMouseTimerMs = 2000;
}

TFullscreenForm::TFullscreenForm(TSaverFormWindow& window, platform::SaverSystem& system,
                                 TShowServices services)
    : window_(window), system_(system), services_(services) {
  // Every two seconds MouseTimerTimer sets the mouse-move countdown back to its reset value.
  mouseTimer_.SetInterval(kMouseTimerMs);
  mouseTimer_.SetOnTimer([this](TTimer*) { MouseTimerTimer(); });
  FormCreate();
}

void TFullscreenForm::FormCreate() {
  Randomize();
  mouseMoveCountdown_ = kMouseMoveCountdownReset;
}

void TFullscreenForm::AddMonitorWindow(TWinControl& client, TWindowRole role, int32_t showOffset) {
  // The window is recorded even before the show starts, so FormShow can make its runner later.
  monitorWindows_.push_back({&client, role, showOffset});
  // A closed show starts nothing more.
  if (!runner_ || !window_.Visible()) return;
  CreateMonitorRunner(monitorWindows_.back());
  // Runner stays null for a black window, which has nothing to repaint.
  if (TRunOrbelscreen* r = monitorWindows_.back().Runner) r->Control().Refresh();
}

void TFullscreenForm::RemoveMonitorWindow(TWinControl& client) {
  const auto w = std::find_if(monitorWindows_.begin(), monitorWindows_.end(),
                              [&client](const MonitorWindow& m) { return m.Client == &client; });
  if (w == monitorWindows_.end()) return;
  // The main runner forgets the follower before that runner is destroyed, so it never holds a
  // pointer to a freed runner.
  if (TRunOrbelscreen* r = w->Runner) {
    if (runner_) runner_->RemoveFollower(*r);
    std::erase_if(monitorRunners_, [r](const auto& owned) { return owned.get() == r; });
  }
  monitorWindows_.erase(w);
}

void TFullscreenForm::FormShow() {
  system_.HideApplicationWindow();
  SetSaverRunning(system_, true, Setting().ShowCursor ? TChangeCursor::kNo : TChangeCursor::kYes);
  // Only the first showing makes runners; a window shown again executes the ones it kept.
  if (!runner_) {
    runner_ =
        std::make_unique<TRunOrbelscreen>(window_.Client(), TShowWindow::kFullScreen, services_);
    for (MonitorWindow& w : monitorWindows_) CreateMonitorRunner(w);
  } else {
    runner_->Control().Execute();
    for (auto& r : monitorRunners_) r->Control().Execute();
  }
  services_.Music.StartMusic();
  runner_->Control().Refresh();
  for (auto& r : monitorRunners_) r->Control().Refresh();
}

void TFullscreenForm::CreateMonitorRunner(MonitorWindow& w) {
  // A black window hosts no show, so it gets no runner and its Runner stays null.
  if (w.Role == TWindowRole::kBlack) return;
  monitorRunners_.push_back(std::make_unique<TRunOrbelscreen>(*w.Client, TShowWindow::kFullScreen,
                                                              services_, w.ShowOffset));
  w.Runner = monitorRunners_.back().get();
  // runner_ must exist here, and both callers reach this only after it has been made.
  if (w.Role == TWindowRole::kFollow) runner_->AddFollower(*w.Runner);
}

void TFullscreenForm::FormClose() {
  services_.Music.ClearPlayList();
  services_.Music.StopMusic();
  if (runner_) {
    runner_->Control().Stop();
    runner_->Timer().SetEnabled(false);
    runner_->Motion().Stop();
  }
  for (auto& r : monitorRunners_) {
    r->Control().Stop();
    r->Timer().SetEnabled(false);
    r->Motion().Stop();
  }
  SetSaverRunning(system_, false, TChangeCursor::kYes);
}

void TFullscreenForm::MouseTimerTimer() { mouseMoveCountdown_ = kMouseMoveCountdownReset; }

bool TFullscreenForm::ApplicationEvents1Message(const TSaverInput& msg) {
  // While the window is hidden, no message is taken as input for the saver.
  if (!window_.Visible()) return false;
  const TInputDecision d = DecideSaverInput(msg, TExitRules::From(Setting()), mouseMoveCountdown_);
  // The close attempt comes before the steering, and the steering still runs when the password
  // refuses.
  if (d.TryClose) TryClose();
  // Every show steps: the primary one with the shows that follow it, and
  // each other monitor's show of its own (a follower ignores the steps).
  auto steer = [&d](TRunOrbelscreen& r) {
    switch (d.Steer) {
      case TShowSteer::kNext: r.ShowNext(); break;
      case TShowSteer::kPrevious: r.ShowPrevious(); break;
      case TShowSteer::kPause: r.SetPaused(!r.Paused()); break;
      case TShowSteer::kNone: break;
    }
  };
  if (runner_) steer(*runner_);
  for (auto& r : monitorRunners_) steer(*r);
  return d.Handled;
}

void TFullscreenForm::TryClose() {
  if (VerifySaverPassword(system_, window_.Handle(), TChangeCursor::kYes)) window_.Close();
  mouseMoveCountdown_ = kMouseMoveCountdownReset;
}

}  // namespace orbel
