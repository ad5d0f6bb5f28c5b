/*
 * Puts the saver-system calls on Windows behind one object: a system flag for whether a screen
 * saver runs, the cursor, hiding the application window, reading the password setting from the
 * registry, and asking the system's password panel to check a password. Win32SaverSystem hands out
 * a single Win32Saver, and each method is independent of the others, with no state kept between
 * calls.
 */
#include "platform/win32/saver_system.h"

#include <windows.h>

#include <string>

#include "platform/win32/application_window.h"

namespace orbel::platform {
namespace {

class Win32Saver final : public SaverSystem {
 public:
  void SetScreenSaverRunning(bool running) override {
    // The previous state is written to a scratch value and not looked at.
    UINT previous = 0;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running ? 1 : 0, &previous, 0);
  }

  void ShowCursor(bool show) override { ::ShowCursor(show ? TRUE : FALSE); }

  void HideApplicationWindow() override { ShowWindow(ApplicationWindow(), SW_HIDE); }

  // If the key cannot be opened, v goes back as it was constructed, without kind set to kNoValue,
  // so a caller can tell a missing key from a missing value.
  PasswordFlagValue ReadPasswordFlag() override {
    PasswordFlagValue v;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Control Panel\\desktop", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
      return v;
    v.kind = PasswordFlagValue::Kind::kNoValue;
    DWORD type = 0, size = 0;
    constexpr char kName[] = "ScreenSaveUsePassword";
    if (RegQueryValueExA(key, kName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
      // One byte more than the value, so text without its end mark ends.
      std::string data(size + 1, '\0');
      // The size asked for is the value's own size, not size + 1, so the extra byte is never
      // written and stays NUL.
      DWORD got = size;
      if (RegQueryValueExA(key, kName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                           &got) == ERROR_SUCCESS) {
        data.resize(got);
        // A number counts only when exactly four bytes came back, so a short or long value of type
        // REG_DWORD falls to kOther.
        if (type == REG_DWORD && got == sizeof(DWORD)) {
          v.kind = PasswordFlagValue::Kind::kNumber;
          v.Number = *reinterpret_cast<const DWORD*>(data.data());
        } else if (type == REG_SZ || type == REG_EXPAND_SZ) {
          v.kind = PasswordFlagValue::Kind::kText;
          // When the text has no NUL, find gives npos and substr keeps the whole text.
          v.Text = data.substr(0, data.find('\0'));
        } else {
          v.kind = PasswordFlagValue::Kind::kOther;
        }
      }
    }
    RegCloseKey(key);
    return v;
  }

  std::optional<int32_t> VerifyScreenSavePassword(NativeWindow window) override {
    char dir[260] = {};
    const UINT n = GetSystemDirectoryA(dir, sizeof dir);
    // A return of sizeof dir or more means the buffer was too small, so the path then starts
    // empty.
    std::string path = (n > 0 && n < sizeof dir) ? std::string(dir, n) : std::string();
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += "PASSWORD.CPL";
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) return std::nullopt;
    std::optional<int32_t> result;
    using VerifyPwd = BOOL(WINAPI*)(HWND);
    // The library is loaded and freed on every call. The result is nullopt when it does not load
    // or lacks the export, and otherwise is the panel's BOOL as an int32_t.
    if (auto verify = reinterpret_cast<VerifyPwd>(
            reinterpret_cast<void*>(GetProcAddress(module, "VerifyScreenSavePwd"))))
      result = static_cast<int32_t>(verify(reinterpret_cast<HWND>(window)));
    FreeLibrary(module);
    return result;
  }
};

}  // namespace

SaverSystem& Win32SaverSystem() {
  static Win32Saver system;
  return system;
}

}  // namespace orbel::platform
