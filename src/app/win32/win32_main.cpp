// The Windows entry point of ImageSaver.scr: the operating system's side of
// the start-up sequence (mutex, foreground window, password dialog, message
// loop). The sequence itself is RunSaver, shared with the tests.
#include <windows.h>

#include <string>

#include "app/command_line.h"
#include "app/saver_main.h"
#include "app/startup.h"
#include "components/application.h"
#include "platform/win32/message_pump.h"

namespace orbel {
namespace {

HWND ToHwnd(WindowHandle h) { return reinterpret_cast<HWND>(static_cast<intptr_t>(h)); }
WindowHandle FromHwnd(HWND h) { return static_cast<WindowHandle>(reinterpret_cast<intptr_t>(h)); }

std::string ModulePath() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

class Win32StartupHost final : public StartupHost {
 public:
  bool MutexAlreadyExisted(const char* name) override {
    // The handle stays open until the process ends: it is the guard.
    HANDLE h = CreateMutexA(nullptr, FALSE, name);
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      if (h) CloseHandle(h);
      return true;
    }
    return false;
  }

  WindowHandle ForegroundWindow() override { return FromHwnd(GetForegroundWindow()); }

  void LoadSettings() override { LoadSaverSettings(ModulePath()); }

  int32_t ChangePassword(WindowHandle owner) override {
    int32_t result = -1;
    char dir[260] = {};
    const UINT n = GetSystemDirectoryA(dir, sizeof dir);
    std::string path = (n > 0 && n < sizeof dir) ? std::string(dir, n) : std::string();
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += "MPR.DLL";
    if (HMODULE lib = LoadLibraryA(path.c_str())) {
      using PwdChangePassword = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);
      if (auto fn = reinterpret_cast<PwdChangePassword>(
              reinterpret_cast<void*>(GetProcAddress(lib, "PwdChangePasswordA"))))
        result = static_cast<int32_t>(fn("SCRSAVE", ToHwnd(owner), 0, nullptr));
      FreeLibrary(lib);
    }
    return result;
  }

  void RunMainForm(TSaverMode mode) override { RunSaverMainForm(mode); }

  void SetForegroundWindow(WindowHandle window) override { ::SetForegroundWindow(ToHwnd(window)); }
};

}  // namespace
}  // namespace orbel

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::vector<std::string> args = orbel::SplitCommandLine(GetCommandLineA());
  if (!args.empty()) args.erase(args.begin());  // the program name
  orbel::Win32StartupHost host;
  try {
    orbel::Application().SetPump(&orbel::platform::Win32MessagePump());
    return orbel::RunSaver(args, host, orbel::Startup);
  } catch (...) {
    // The saver is silent on every path and ends with code 0.
    return 0;
  }
}
