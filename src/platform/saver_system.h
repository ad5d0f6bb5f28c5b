// What the saver's windows ask of the operating system beyond drawing: the
// system-wide "a screen saver runs" flag, the mouse cursor, the program's
// task-bar window, and the system's screen-saver password (a flag in the
// registry and a module that asks the user for the password).
//
// The seam answers with raw facts (what the registry holds, what the
// module returned); the rules built on them (which value asks for a
// password, what a failure means) are portable, in saver/.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orbel::platform {

// A window handle as the system gives it, widened to pointer size.
using NativeWindow = intptr_t;

// The value "ScreenSaveUsePassword" of the key "Control Panel\desktop" under
// HKEY_LOCAL_MACHINE, as the registry holds it.
struct PasswordFlagValue {
  enum class Kind : uint8_t {
    kNoKey,    // the key cannot be opened for reading
    kNoValue,  // the key has no such value
    kNumber,   // a 32-bit number: Number holds it
    kText,     // text: Text holds it
    kOther,    // any other type (binary, ...)
  };
  Kind kind = Kind::kNoKey;
  uint32_t Number = 0;
  std::string Text;
};

class SaverSystem {
 public:
  virtual ~SaverSystem() = default;

  // Tells the system whether a screen saver runs (it then keeps its own
  // saver and some key combinations away).
  virtual void SetScreenSaverRunning(bool running) = 0;
  // One step of the system's cursor display count: show (true) or hide.
  virtual void ShowCursor(bool show) = 0;
  // Hides the program's own window that stands for it in the task bar.
  virtual void HideApplicationWindow() = 0;

  virtual PasswordFlagValue ReadPasswordFlag() = 0;
  // Loads the system's password module, calls its check with window as the
  // owner of any dialog it shows, and frees the module. The check's result
  // as returned, or nullopt when the module or its check is missing.
  virtual std::optional<int32_t> VerifyScreenSavePassword(NativeWindow window) = 0;
};

}  // namespace orbel::platform
