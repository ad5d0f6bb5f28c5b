// The Windows message pump (see message_pump.h).
#include "platform/win32/message_pump.h"

#include <windows.h>

#include <exception>
#include <map>
#include <memory>

namespace orbel::platform {
namespace {

constexpr UINT kSentCall = WM_APP + 1;
constexpr UINT kPostedCall = WM_APP + 2;
constexpr char kClassName[] = "OrbelMainThreadCalls";

struct SentCall {
  const std::function<void()>* f;
  std::exception_ptr error;
};

LRESULT CALLBACK CallWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kSentCall) {
    auto* call = reinterpret_cast<SentCall*>(lp);
    try {
      (*call->f)();
    } catch (...) {
      call->error = std::current_exception();
    }
    return 0;
  }
  if (msg == kPostedCall) {
    std::unique_ptr<std::function<void()>> f(reinterpret_cast<std::function<void()>*>(lp));
    try {
      (*f)();
    } catch (...) {
    }
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// Made on the thread that runs the program: the user-interface thread.
struct MainThread {
  DWORD id = GetCurrentThreadId();
  HWND window = nullptr;

  MainThread() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = CallWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);
    window = CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                             nullptr);
  }
};

class EventSignal final : public EndSignal {
 public:
  EventSignal() : event_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
  ~EventSignal() override { CloseHandle(event_); }
  void Raise() override { SetEvent(event_); }
  bool Raised() const override { return WaitForSingleObject(event_, 0) == WAIT_OBJECT_0; }
  HANDLE Handle() const { return event_; }

 private:
  HANDLE event_;
};

// Running timers by system id; user-interface thread only.
std::map<UINT_PTR, std::function<void()>>& RunningTimers() {
  static std::map<UINT_PTR, std::function<void()>> m;
  return m;
}

void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  const auto it = RunningTimers().find(id);
  if (it == RunningTimers().end()) return;
  const std::function<void()> fire = it->second;  // the entry may go
  // Nothing may unwind through the system's dispatch.
  try {
    fire();
  } catch (...) {
  }
}

MessageFilter& Filter() {
  static MessageFilter filter;
  return filter;
}

// Runs the filter, then dispatches what it did not handle.
void FilterAndDispatch(const MSG& msg) {
  // A copy: the filter may remove itself (its window closing).
  if (const MessageFilter filter = Filter()) {
    // Nothing may unwind through the loop: a failing filter lets the
    // message through.
    try {
      if (filter(msg)) return;
    } catch (...) {
    }
  }
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

class Pump final : public MessagePump {
 public:
  bool InMainThread() const override { return GetCurrentThreadId() == main_.id; }

  void ProcessMessages() override {
    if (!InMainThread()) return;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // Leave it for the message loop, which ends on it.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      FilterAndDispatch(msg);
    }
  }

  void WaitForMessage(uint32_t timeoutMs) override {
    // MWMO_INPUTAVAILABLE: a message already in the queue (seen by an
    // earlier peek but left there) ends the wait too, not only a new one.
    MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }

  void RunInMainThread(const std::function<void()>& f) override {
    if (InMainThread()) {
      f();
      return;
    }
    SentCall call{&f, nullptr};
    SendMessageA(main_.window, kSentCall, 0, reinterpret_cast<LPARAM>(&call));
    if (call.error) std::rethrow_exception(call.error);
  }

  void PostToMainThread(std::function<void()> f) override {
    auto* heap = new std::function<void()>(std::move(f));
    if (!PostMessageA(main_.window, kPostedCall, 0, reinterpret_cast<LPARAM>(heap))) delete heap;
  }

  std::shared_ptr<EndSignal> MakeEndSignal() override { return std::make_shared<EventSignal>(); }

  void WaitServing(const std::shared_ptr<EndSignal>& signal) override {
    const HANDLE h = static_cast<EventSignal*>(signal.get())->Handle();
    for (;;) {
      const DWORD r = MsgWaitForMultipleObjects(1, &h, FALSE, INFINITE, QS_SENDMESSAGE);
      if (r == WAIT_OBJECT_0) return;
      if (r == WAIT_FAILED) return;  // the handle is gone: nothing left to wait for
      // Peeking delivers the sent messages (the marshalled calls) and removes
      // nothing else.
      MSG msg;
      PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }

  uintptr_t StartTimer(uint32_t intervalMs, std::function<void()> fire) override {
    const UINT_PTR id = SetTimer(nullptr, 0, intervalMs, TimerProc);
    if (id != 0) RunningTimers()[id] = std::move(fire);
    return id;
  }

  void StopTimer(uintptr_t id) override {
    if (id == 0) return;
    KillTimer(nullptr, id);
    RunningTimers().erase(id);
  }

 private:
  MainThread main_;
};

}  // namespace

void SetMessageFilter(MessageFilter filter) { Filter() = std::move(filter); }

void RunMessageLoop() {
  MSG msg;
  // GetMessage answers -1 on a bad argument only, which this call cannot
  // give; stop on it all the same rather than spin.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) FilterAndDispatch(msg);
}

MessagePump& Win32MessagePump() {
  static Pump pump;
  return pump;
}

}  // namespace orbel::platform
