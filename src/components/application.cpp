// The application object.
#include "components/application.h"

#include <cstdio>
#include <cstdlib>

namespace orbel {

TApplication& Application() {
  static TApplication app;
  return app;
}

platform::MessagePump& TApplication::Pump() const {
  if (!pump_) {
    // No program of ours gets here: each installs its pump first thing.
    std::fputs("no message pump installed\n", stderr);
    std::abort();
  }
  return *pump_;
}

}  // namespace orbel
