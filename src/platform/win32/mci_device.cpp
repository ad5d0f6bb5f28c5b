// The media player through the media control interface (MCI): open with
// the device the system picks from the file, play with MCI_NOTIFY, status
// mode, stop, close. The notification goes to a message-only window of the
// user-interface thread, so the completion runs from its message loop.
//
// Only MCI_NOTIFY_SUCCESSFUL counts as completion: a play that is stopped
// or closed (MCI_NOTIFY_ABORTED), replaced (SUPERSEDED) or fails at once
// (FAILURE, for example without a sound server) starts nothing further.
// mpegvideo sends 0 as the device in lParam; a notification that names a
// device other than the open one is stale and dropped.
#include <windows.h>
// The multimedia headers need the types of windows.h first.
#include <mmsystem.h>

#include "platform/media_device.h"

namespace orbel::platform {
namespace {

constexpr wchar_t kClassName[] = L"OrbelMediaNotify";

class MciDevice;

LRESULT CALLBACK NotifyWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class MciDevice final : public MediaDevice {
 public:
  MciDevice() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = NotifyWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassW(&wc);  // fails harmlessly when already registered
    window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
    if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~MciDevice() override {
    Close();
    if (window_) DestroyWindow(window_);
  }

  Result<void> Open(const std::string& file) override {
    Close();
    MCI_OPEN_PARMSA open{};
    open.lpstrElementName = file.c_str();
    const MCIERROR err = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT,
                                         reinterpret_cast<DWORD_PTR>(&open));
    if (err) return Failure("open", err);
    device_ = open.wDeviceID;
    return Success();
  }

  Result<void> Play(std::function<void()> completed) override {
    if (!device_) return Error{"no file open"};
    if (!window_) return Error{"no notification window"};
    completed_ = std::move(completed);
    MCI_PLAY_PARMS play{};
    play.dwCallback = reinterpret_cast<DWORD_PTR>(window_);
    const MCIERROR err =
        mciSendCommandA(device_, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play));
    if (err) {
      completed_ = nullptr;
      return Failure("play", err);
    }
    return Success();
  }

  bool IsPlaying() override {
    if (!device_) return false;
    MCI_STATUS_PARMS status{};
    status.dwItem = MCI_STATUS_MODE;
    if (mciSendCommandA(device_, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT,
                        reinterpret_cast<DWORD_PTR>(&status)))
      return false;
    return status.dwReturn == MCI_MODE_PLAY;
  }

  Result<void> Stop() override {
    if (!device_) return Error{"no file open"};
    completed_ = nullptr;
    MCI_GENERIC_PARMS stop{};
    const MCIERROR err =
        mciSendCommandA(device_, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&stop));
    if (err) return Failure("stop", err);
    return Success();
  }

  void Close() override {
    completed_ = nullptr;
    if (!device_) return;
    MCI_GENERIC_PARMS close{};
    mciSendCommandA(device_, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&close));
    device_ = 0;
  }

  void Notified(WPARAM flags, LPARAM device) {
    if (flags != MCI_NOTIFY_SUCCESSFUL || !completed_) return;
    if (device != 0 && static_cast<MCIDEVICEID>(device) != device_) return;
    // The handler may open and play the next file on this device.
    std::function<void()> completed = std::move(completed_);
    completed_ = nullptr;
    completed();
  }

 private:
  static Error Failure(const char* what, MCIERROR err) {
    char text[256] = "";
    mciGetErrorStringA(err, text, sizeof text);
    return Error{std::string("media ") + what + " failed: " + text};
  }

  HWND window_ = nullptr;
  MCIDEVICEID device_ = 0;
  std::function<void()> completed_;
};

LRESULT CALLBACK NotifyWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == MM_MCINOTIFY) {
    auto* device = reinterpret_cast<MciDevice*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (device) device->Notified(wParam, lParam);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

std::unique_ptr<MediaDevice> CreateSystemMediaDevice(MessagePump&) {
  return std::make_unique<MciDevice>();
}

}  // namespace orbel::platform
