// The window a saver form runs in, as the form's handlers use it: the
// client area that hosts the show, the system handle, whether it is
// visible, and closing it. Each system's windows implement it; tests use a
// window in memory.
#pragma once

#include "components/control.h"
#include "platform/saver_system.h"

namespace orbel {

class TSaverFormWindow {
 public:
  virtual ~TSaverFormWindow() = default;
  virtual TWinControl& Client() = 0;
  virtual platform::NativeWindow Handle() const = 0;
  virtual bool Visible() const = 0;
  // Closes the window: the form's FormClose runs, the window goes and, as
  // the main window, ends the message loop.
  virtual void Close() = 0;
};

}  // namespace orbel
