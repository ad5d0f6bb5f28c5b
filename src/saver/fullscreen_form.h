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
// More monitors ([Extras] Monitors): the front end adds the windows of the
// other monitors before FormShow; each gets a show of its own, the main
// show's pictures, or stays black. The music, the saver flag, the cursor,
// the input rules and the password stay the main window's, once.
//
// Everything runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "components/timer.h"
#include "platform/saver_system.h"
#include "saver/monitor_layout.h"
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

  // Another monitor's window, by its role in the plan: before FormShow, or
  // while the show runs (a monitor that came), when its show starts at once
  // (a follower with the main show's picture). client must outlive the
  // form, or be removed first.
  void AddMonitorWindow(TWinControl& client, TWindowRole role, int32_t showOffset);
  // A monitor that went: the show on client ends, before client goes.
  void RemoveMonitorWindow(TWinControl& client);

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
  // The runners of the other monitors' windows (none for a black one).
  const std::vector<std::unique_ptr<TRunOrbelscreen>>& MonitorRunners() const {
    return monitorRunners_;
  }
  TTimer& MouseTimer() { return mouseTimer_; }
  int32_t MouseMoveCountdown() const { return mouseMoveCountdown_; }

 private:
  const TSaverSetting& Setting() const { return services_.Store.Setting(); }
  struct MonitorWindow;
  void CreateMonitorRunner(MonitorWindow& w);

  TSaverFormWindow& window_;
  platform::SaverSystem& system_;
  TShowServices services_;
  TTimer mouseTimer_;
  std::unique_ptr<TRunOrbelscreen> runner_;
  struct MonitorWindow {
    TWinControl* Client;
    TWindowRole Role;
    int32_t ShowOffset;
    TRunOrbelscreen* Runner = nullptr;  // one of monitorRunners_, once shown
  };
  std::vector<MonitorWindow> monitorWindows_;
  // Declared after runner_: a follower goes before the runner it follows.
  std::vector<std::unique_ptr<TRunOrbelscreen>> monitorRunners_;
  int32_t mouseMoveCountdown_ = kMouseMoveCountdownReset;
};

}  // namespace orbel
