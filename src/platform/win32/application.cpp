// The user-interface thread on Windows: its message processing and the
// marshalled calls of worker threads.
//
// A hidden message-only window of the user-interface thread receives them:
// RunInMainThread sends it a message (the system delivers a sent message
// only while the receiving thread gets or peeks messages, or waits for
// them, and the sender stays blocked until it is handled), PostToMainThread
// posts one. WaitServing waits for an end signal while handling sent
// messages only, so a worker's pending step and its end notification still
// run while the user-interface thread waits for it.
#include "platform/application.h"

#include <windows.h>

#include <exception>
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

// Created before main by the static initialiser below, so on the thread
// that runs the program: the user-interface thread.
struct MainThread {
  DWORD id = GetCurrentThreadId();
  HWND window = nullptr;

  MainThread() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = CallWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);
    window = CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             wc.hInstance, nullptr);
  }
};

const MainThread g_main;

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

}  // namespace

bool InMainThread() { return GetCurrentThreadId() == g_main.id; }

void ProcessMessages() {
  if (!InMainThread()) return;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Leave it for the message loop, which ends on it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void WaitForMessage(uint32_t timeoutMs) {
  MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs, QS_ALLINPUT);
}

void RunInMainThread(const std::function<void()>& f) {
  if (InMainThread()) {
    f();
    return;
  }
  SentCall call{&f, nullptr};
  SendMessageA(g_main.window, kSentCall, 0, reinterpret_cast<LPARAM>(&call));
  if (call.error) std::rethrow_exception(call.error);
}

void PostToMainThread(std::function<void()> f) {
  auto* heap = new std::function<void()>(std::move(f));
  if (!PostMessageA(g_main.window, kPostedCall, 0, reinterpret_cast<LPARAM>(heap))) delete heap;
}

std::shared_ptr<EndSignal> MakeEndSignal() { return std::make_shared<EventSignal>(); }

void WaitServing(const std::shared_ptr<EndSignal>& signal) {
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

}  // namespace orbel::platform
