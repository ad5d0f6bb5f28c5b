// The program's application window: a hidden top-level window that owns the
// main forms. A window owned by another gets no task-bar button of its
// own, so this is the window that stands for the program in the task bar,
// and hiding it keeps a full-screen saver out of the task bar.
#pragma once

#include <windows.h>

namespace orbel::platform {

// Made on first use, on the user-interface thread; never shown.
HWND ApplicationWindow();

}  // namespace orbel::platform
