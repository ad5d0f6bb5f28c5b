// The user-interface thread's message pump without a window system, for the
// tests, the tool and any program that draws without a screen.
//
// Marshalled calls (sent) and posted calls wait in two queues on the thread
// that made the pump: ProcessMessages runs both and then the timers that are
// due; a WaitServing wait runs only the sent ones, as a wait for a thread
// on Windows serves sent messages only. Tests drive the pump by calling
// ProcessMessages, exactly as a message loop would. Timers run on the
// system tick counter, or on a clock the pump is given: a test that moves
// that clock fires a timer of seconds without waiting for it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/message_pump.h"
#include "platform/tick_source.h"

namespace orbel::platform {

class HeadlessPump final : public MessagePump {
 public:
  // The calling thread becomes the pump's user-interface thread. Timers are
  // due by ticks, which must outlive the pump.
  explicit HeadlessPump(TickSource& ticks = SystemTicks());
  HeadlessPump(const HeadlessPump&) = delete;
  HeadlessPump& operator=(const HeadlessPump&) = delete;

  bool InMainThread() const override;
  void ProcessMessages() override;
  void WaitForMessage(uint32_t timeoutMs) override;
  void RunInMainThread(const std::function<void()>& f) override;
  void PostToMainThread(std::function<void()> f) override;
  std::shared_ptr<EndSignal> MakeEndSignal() override;
  void WaitServing(const std::shared_ptr<EndSignal>& signal) override;
  uintptr_t StartTimer(uint32_t intervalMs, std::function<void()> fire) override;
  void StopTimer(uintptr_t id) override;

  // For a loop that waits for other events than the pump's (a window
  // system's input): wake is called, on whatever thread, each time a call
  // is sent or posted, so that wait can end and ProcessMessages run. Set it
  // before any other thread uses the pump; it must not call the pump.
  void SetWake(std::function<void()> wake);
  // Milliseconds until the next timer is due, at most atMost: how long such
  // a loop may wait.
  uint32_t MsUntilNextTimer(uint32_t atMost) const;

 private:
  struct SentCall;
  class Signal;
  struct Timer {
    std::function<void()> fire;
    uint32_t interval;
    uint32_t last;  // tick count at the start of the running period
    uint64_t firings = 0;
  };

  // Runs the queued sent calls; lk is held on entry and exit.
  void ServeSentLocked(std::unique_lock<std::mutex>& lk);
  // Fires every timer whose period is over.
  void RunDueTimers();
  // A call was queued: the waiters are woken; m_ is held.
  void QueuedLocked();

  const std::thread::id mainThread_;
  TickSource& ticks_;
  std::mutex m_;
  std::condition_variable cv_;  // any change: a call queued, a call done, a signal raised
  std::deque<SentCall*> sent_;
  std::deque<std::function<void()>> posted_;
  // Running timers by id; user-interface thread only.
  std::map<uintptr_t, Timer> timers_;
  uintptr_t nextTimerId_ = 1;
  std::function<void()> wake_;
};

}  // namespace orbel::platform
