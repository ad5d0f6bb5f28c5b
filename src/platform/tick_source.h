// Where the transition driver reads time, sleeps, and waits for messages
// between frames. The system source is the operating system's tick counter;
// tests hand the driver a clock of their own so that frame pacing is checked
// without waiting.
#pragma once

#include <cstdint>

#include "platform/message_pump.h"
#include "platform/ticks.h"

namespace orbel::platform {

class TickSource {
 public:
  virtual uint32_t GetTickCount() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
  // On the user-interface thread: returns when a message is pending on pump
  // or milliseconds have passed on this clock, whichever comes first. The
  // system clock waits in the pump, spending no processor time; a clock
  // whose time is its own may pass the time at once instead.
  virtual void WaitForMessage(MessagePump& pump, uint32_t milliseconds) {
    pump.WaitForMessage(milliseconds);
  }

 protected:
  ~TickSource() = default;
};

class SystemTickSource final : public TickSource {
 public:
  uint32_t GetTickCount() override { return platform::GetTickCount(); }
  void Sleep(uint32_t milliseconds) override { platform::Sleep(milliseconds); }
};

// The process-wide system source (stateless, safe from any thread).
inline TickSource& SystemTicks() {
  static SystemTickSource source;
  return source;
}

}  // namespace orbel::platform
