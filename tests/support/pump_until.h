// A pump loop with a real-time bound for tests of anything that answers
// through the user-interface thread's messages: a hang fails the test
// instead of stalling it.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "components/application.h"

namespace orbel::testing {

// Processes messages until done() holds; false after ten real seconds.
inline bool PumpUntil(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    ProcessMessages();
    std::this_thread::yield();
  }
  return true;
}

}  // namespace orbel::testing
