// The main windows of the show modes on Windows: each creates its form,
// shows it and runs the message loop until the form's window is gone.
#pragma once

#include "app/saver_mode.h"

namespace orbel {

// The full-screen show until the user's input (and the password) ends it.
void RunFullscreenForm();
// The preview inside parent (0: a window of its own) until that window is
// destroyed.
void RunPreviewForm(WindowHandle parent);

}  // namespace orbel
