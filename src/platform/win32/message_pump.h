// The user-interface thread's message pump on Windows.
//
// A hidden message-only window of the user-interface thread receives the
// marshalled calls: RunInMainThread sends it a message (the system delivers
// a sent message only while the receiving thread gets or peeks messages, or
// waits for them, and the sender stays blocked until it is handled),
// PostToMainThread posts one. WaitServing waits for an end signal while
// handling sent messages only, so a worker's pending step and its end
// notification still run while the user-interface thread waits for it.
// Timers are thread timers of the user-interface thread (SetTimer without a
// window), whose WM_TIMER the message loop dispatches.
#pragma once

#include "platform/message_pump.h"

namespace orbel::platform {

// The pump of the calling thread, made on first use: call it first on the
// thread that runs the program's windows.
MessagePump& Win32MessagePump();

}  // namespace orbel::platform
