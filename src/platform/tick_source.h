// Where the transition driver reads time and sleeps. The system source is
// the operating system's tick counter; tests hand the driver a clock of
// their own so that frame pacing is checked without waiting.
#pragma once

#include <cstdint>

#include "platform/ticks.h"

namespace orbel::platform {

class TickSource {
 public:
  virtual uint32_t GetTickCount() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;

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
