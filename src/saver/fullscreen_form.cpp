#include "saver/fullscreen_form.h"

#include "base/random.h"

namespace orbel {

namespace {
constexpr uint32_t kMouseTimerMs = 2000;
}

TFullscreenForm::TFullscreenForm(TSaverFormWindow& window, platform::SaverSystem& system,
                                 TShowServices services)
    : window_(window), system_(system), services_(services) {
  mouseTimer_.SetInterval(kMouseTimerMs);
  mouseTimer_.SetOnTimer([this](TTimer*) { MouseTimerTimer(); });
  FormCreate();
}

void TFullscreenForm::FormCreate() {
  Randomize();
  mouseMoveCountdown_ = kMouseMoveCountdownReset;
}

void TFullscreenForm::FormShow() {
  system_.HideApplicationWindow();
  SetSaverRunning(system_, true, Setting().ShowCursor ? TChangeCursor::kNo : TChangeCursor::kYes);
  if (!runner_)
    runner_ =
        std::make_unique<TRunOrbelscreen>(window_.Client(), TShowWindow::kFullScreen, services_);
  else
    runner_->Control().Execute();
  services_.Music.StartMusic();
  runner_->Control().Refresh();
}

void TFullscreenForm::FormClose() {
  services_.Music.ClearPlayList();
  services_.Music.StopMusic();
  if (runner_) {
    runner_->Control().Stop();
    runner_->Timer().SetEnabled(false);
  }
  SetSaverRunning(system_, false, TChangeCursor::kYes);
}

void TFullscreenForm::MouseTimerTimer() { mouseMoveCountdown_ = kMouseMoveCountdownReset; }

bool TFullscreenForm::ApplicationEvents1Message(const TSaverInput& msg) {
  if (!window_.Visible()) return false;
  const TInputDecision d = DecideSaverInput(msg, TExitRules::From(Setting()), mouseMoveCountdown_);
  if (d.TryClose) TryClose();
  if (runner_) {
    switch (d.Steer) {
      case TShowSteer::kNext: runner_->ShowNext(); break;
      case TShowSteer::kPrevious: runner_->ShowPrevious(); break;
      case TShowSteer::kPause: runner_->SetPaused(!runner_->Paused()); break;
      case TShowSteer::kNone: break;
    }
  }
  return d.Handled;
}

void TFullscreenForm::TryClose() {
  if (VerifySaverPassword(system_, window_.Handle(), TChangeCursor::kYes)) window_.Close();
  mouseMoveCountdown_ = kMouseMoveCountdownReset;
}

}  // namespace orbel
