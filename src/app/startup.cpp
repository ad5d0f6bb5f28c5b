#include "app/startup.h"

#include "app/command_line.h"

namespace orbel {

int RunSaver(const std::vector<std::string>& args, StartupHost& host, StartupState& state) {
  if (host.MutexAlreadyExisted(kSingleInstanceMutexName)) return 0;

  ParseCommandLine(args, state, [&host] { return host.ForegroundWindow(); });
  host.LoadSettings();

  if (state.SaverMode == TSaverMode::smChangePassword && state.ParentWindow != 0) {
    host.ChangePassword(state.ParentWindow);
    return 0;
  }
  // Change-password mode without an owner window reaches here and opens no
  // window: the host's loop returns at once.
  host.RunMainForm(state.SaverMode);

  if (state.SaverMode == TSaverMode::smFullScreen && state.PreviousForegroundWindow != 0)
    host.SetForegroundWindow(state.PreviousForegroundWindow);
  return 0;
}

}  // namespace orbel
