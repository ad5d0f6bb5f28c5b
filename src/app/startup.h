// The start-up sequence of the saver: single-instance guard, command line,
// settings, then the password dialog or the main window of the mode.
//
// The sequence is portable; everything it needs from the operating system
// comes through StartupHost, which the Windows entry point implements and
// the tests fake.
#pragma once

#include <string>
#include <vector>

#include "app/saver_mode.h"

namespace orbel {

class StartupHost {
 public:
  virtual ~StartupHost() = default;
  // Creates the named mutex; true when it existed already (another copy of
  // a saver made from this engine runs). A failed creation answers false.
  virtual bool MutexAlreadyExisted(const char* name) = 0;
  virtual WindowHandle ForegroundWindow() = 0;
  virtual void LoadSettings() = 0;
  // The system's password-change dialog; the result is not used.
  virtual int32_t ChangePassword(WindowHandle owner) = 0;
  // Creates the main window of the mode and runs the message loop until it
  // closes.
  virtual void RunMainForm(TSaverMode mode) = 0;
  virtual void SetForegroundWindow(WindowHandle window) = 0;
};

inline constexpr const char* kSingleInstanceMutexName = "marvanescreensaverimage";

// Runs the whole start-up and returns the process exit code (always 0).
int RunSaver(const std::vector<std::string>& args, StartupHost& host, StartupState& state);

}  // namespace orbel
