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

#include <windows.h>

#include <functional>

#include "platform/message_pump.h"

namespace orbel::platform {

// The pump of the calling thread, made on first use: call it first on the
// thread that runs the program's windows.
MessagePump& Win32MessagePump();

// The application's message hook: sees every message the thread takes
// from its queue (in the message loop and in ProcessMessages) before it is
// dispatched; true keeps the message from being dispatched. Null removes
// it. User-interface thread only.
using MessageFilter = std::function<bool(const MSG&)>;
void SetMessageFilter(MessageFilter filter);

// The program's message loop: takes, filters and dispatches messages until
// WM_QUIT.
void RunMessageLoop();

}  // namespace orbel::platform
