// The user-interface thread's message pump as the components see it: its
// identity, its message processing, the synchronous marshalled call that
// lets a worker have something run there, posted calls, and its timers.
//
// It is an interface, not a set of free functions, so that more than one
// kind can live in one program (a window system's pump beside the headless
// one of the tests and the tool); the program installs the one it runs on
// (components/application.h).
//
// Whoever waits on the user-interface thread for a worker must keep serving
// the worker's marshalled calls, or both threads wait for each other;
// WaitServing is that wait.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace orbel::platform {

// A one-shot signal that outlives whatever raised it: a worker that frees
// itself when it ends raises it last, and the waiter holds its own
// reference, so the wait stays valid after the worker object is gone.
class EndSignal {
 public:
  virtual ~EndSignal() = default;
  virtual void Raise() = 0;
  virtual bool Raised() const = 0;
};

class MessagePump {
 public:
  virtual ~MessagePump() = default;

  // Whether the caller runs on the user-interface thread (the thread that
  // created the pump).
  virtual bool InMainThread() const = 0;

  // Handles every message that is pending now (marshalled calls, posted
  // calls, due timers, on a window system its input) and returns.
  virtual void ProcessMessages() = 0;

  // On the user-interface thread: waits until a message is pending or
  // timeoutMs has passed, without processing it. The idle wait of a loop.
  virtual void WaitForMessage(uint32_t timeoutMs) = 0;

  // Runs f on the user-interface thread and returns after it has run. An
  // exception thrown by f is caught there and thrown again here. Called on
  // the user-interface thread itself, f simply runs.
  virtual void RunInMainThread(const std::function<void()>& f) = 0;

  // Queues f to run on the user-interface thread the next time it processes
  // its messages, and returns at once. Waiting for a worker does not run
  // posted calls. An exception thrown by f is dropped.
  virtual void PostToMainThread(std::function<void()> f) = 0;

  virtual std::shared_ptr<EndSignal> MakeEndSignal() = 0;

  // On the user-interface thread: waits until signal is raised, serving the
  // marshalled calls that arrive meanwhile (and nothing else).
  virtual void WaitServing(const std::shared_ptr<EndSignal>& signal) = 0;

  // A timer of the user-interface thread: fire runs from the message
  // processing every intervalMs until the timer is stopped. Returns its id
  // (never 0), or 0 when the system has no timer left. User-interface
  // thread only; fire may stop or start any timer, its own included.
  virtual uintptr_t StartTimer(uint32_t intervalMs, std::function<void()> fire) = 0;
  virtual void StopTimer(uintptr_t id) = 0;
};

}  // namespace orbel::platform
