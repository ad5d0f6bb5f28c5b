// A headless message pump whose timers run on a clock the test moves,
// installed as the application's pump for the helper's lifetime (one at a
// time, on the test's thread): a timer of seconds, or hours of sleep, pass
// without waiting.
#pragma once

#include <cstdint>

#include "components/application.h"
#include "platform/headless/headless_pump.h"
#include "platform/headless/virtual_ticks.h"

namespace orbel::testing {

class VirtualPump {
 public:
  explicit VirtualPump(uint32_t clockStart = 1000, uint32_t perRead = 1)
      : ticks(clockStart, perRead), pump(ticks), previous_(&Application().Pump()) {
    Application().SetPump(&pump);
  }
  ~VirtualPump() { Application().SetPump(previous_); }
  VirtualPump(const VirtualPump&) = delete;
  VirtualPump& operator=(const VirtualPump&) = delete;

  platform::VirtualTicks ticks;
  platform::HeadlessPump pump;

 private:
  platform::MessagePump* previous_;
};

}  // namespace orbel::testing
