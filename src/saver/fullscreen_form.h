// TFullscreenForm: the main window of the full-screen saver, as handlers
// over a window of any system. It covers the screen in black, hosts one
// show runner, starts the music, tells the system a saver runs, hides the
// cursor, and ends the saver on the input the settings name, after the
// system's password check:
//
//   create: generator re-seeded, mouse-move countdown 6, MouseTimer running
//   FormShow: task-bar window hidden, saver flag set, cursor hidden (unless
//     ShowCursor), runner created (or, shown again, its control executed),
//     music started, the control repainted
//   input -> ApplicationEvents1Message -> TryClose -> password -> Close
//   FormClose: play list emptied, music stopped (in that order, so an
//     end-of-track notice in between finds nothing to play), transition
//     stopped, show timer off, saver flag cleared, cursor shown
//
// Everything runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <memory>

#include "components/timer.h"
#include "platform/saver_system.h"
#include "saver/run_orbelscreen.h"
#include "saver/saver_form_window.h"
#include "saver/saver_input.h"
#include "saver/saver_password.h"

namespace orbel {

class TFullscreenForm {
 public:
  // Runs FormCreate. window, system and the services must outlive the form.
  TFullscreenForm(TSaverFormWindow& window, platform::SaverSystem& system,
                  TShowServices services = ProcessShowServices());
  TFullscreenForm(const TFullscreenForm&) = delete;
  TFullscreenForm& operator=(const TFullscreenForm&) = delete;

  // --- handlers the window calls ----------------------------------------
  void FormCreate();
  void FormShow();
  // Before the window goes.
  void FormClose();
  void MouseTimerTimer();
  // Every message the program takes from its queue, before dispatch;
  // answers Handled (do not dispatch it).
  bool ApplicationEvents1Message(const TSaverInput& msg);

  // Ends the saver when the password allows it; the countdown starts afresh
  // either way.
  void TryClose();

  TRunOrbelscreen* Runner() { return runner_.get(); }
  TTimer& MouseTimer() { return mouseTimer_; }
  int32_t MouseMoveCountdown() const { return mouseMoveCountdown_; }

 private:
  const TSaverSetting& Setting() const { return services_.Store.Setting(); }

  TSaverFormWindow& window_;
  platform::SaverSystem& system_;
  TShowServices services_;
  TTimer mouseTimer_;
  std::unique_ptr<TRunOrbelscreen> runner_;
  int32_t mouseMoveCountdown_ = kMouseMoveCountdownReset;
};

}  // namespace orbel
