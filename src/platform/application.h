// The application's user-interface thread: its identity, its message
// processing, and the synchronous marshalled call that lets a worker thread
// have something run there.
//
// Whoever waits on the user-interface thread for a worker must keep serving
// the worker's marshalled calls, or both threads wait for each other;
// WaitServing is that wait.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace orbel::platform {

// Whether the caller runs on the user-interface thread (the thread that
// started the program).
bool InMainThread();

// Application.ProcessMessages: handles every message that is pending now
// (including marshalled calls) and returns.
void ProcessMessages();

// On the user-interface thread: waits until a message (a sent or posted
// call, or on Windows any input) is pending or timeoutMs has passed,
// without processing it. The idle wait of a message loop.
void WaitForMessage(uint32_t timeoutMs);

// Runs f on the user-interface thread and returns after it has run. An
// exception thrown by f is caught there and thrown again here. Called on the
// user-interface thread itself, f simply runs.
void RunInMainThread(const std::function<void()>& f);

// Queues f to run on the user-interface thread the next time it processes
// its messages, and returns at once (a posted message, where
// RunInMainThread is a sent one). Waiting for a worker does not run posted
// calls. An exception thrown by f is dropped.
void PostToMainThread(std::function<void()> f);

// A one-shot signal that outlives whatever raised it: a worker that frees
// itself when it ends raises it last, and the waiter holds its own
// reference, so the wait stays valid after the worker object is gone.
class EndSignal {
 public:
  virtual ~EndSignal() = default;
  virtual void Raise() = 0;
  virtual bool Raised() const = 0;
};
std::shared_ptr<EndSignal> MakeEndSignal();

// On the user-interface thread: waits until signal is raised, serving the
// marshalled calls that arrive meanwhile (and nothing else).
void WaitServing(const std::shared_ptr<EndSignal>& signal);

}  // namespace orbel::platform
