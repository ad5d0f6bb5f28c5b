// The application object: the user-interface thread's message pump as the
// engine calls it (Application.ProcessMessages and friends), forwarding to
// the pump the program installed at start-up (a window system's, or the
// headless one of the tests and the tool).
//
// Whoever waits on the user-interface thread for a worker must keep serving
// the worker's marshalled calls, or both threads wait for each other;
// WaitServing is that wait.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/message_pump.h"

namespace orbel {

using platform::EndSignal;

class TApplication {
 public:
  // The pump every call below goes to. Install it once, on the
  // user-interface thread, before any thread, timer or control is made; it
  // must outlive them all.
  void SetPump(platform::MessagePump* pump) { pump_ = pump; }
  // The installed pump; calling without one is a programming error.
  platform::MessagePump& Pump() const;

 private:
  platform::MessagePump* pump_ = nullptr;
};

// The process's application object.
TApplication& Application();

// Whether the caller runs on the user-interface thread.
inline bool InMainThread() { return Application().Pump().InMainThread(); }
// Application.ProcessMessages: handles every message pending now.
inline void ProcessMessages() { Application().Pump().ProcessMessages(); }
// The idle wait of a message loop (see platform/message_pump.h).
inline void WaitForMessage(uint32_t timeoutMs) { Application().Pump().WaitForMessage(timeoutMs); }
// The synchronous marshalled call to the user-interface thread.
inline void RunInMainThread(const std::function<void()>& f) {
  Application().Pump().RunInMainThread(f);
}
// The posted call to the user-interface thread.
inline void PostToMainThread(std::function<void()> f) {
  Application().Pump().PostToMainThread(std::move(f));
}
inline std::shared_ptr<EndSignal> MakeEndSignal() { return Application().Pump().MakeEndSignal(); }
inline void WaitServing(const std::shared_ptr<EndSignal>& signal) {
  Application().Pump().WaitServing(signal);
}

}  // namespace orbel
