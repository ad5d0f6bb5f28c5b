// The saver system on SDL2. A show in a window of its own hides the cursor
// over it and keeps the system's blanking away while it runs; a show drawn
// into a window another program gives it (XScreenSaver) leaves both to that
// program. Linux has no saver password: locking is the screen locker's job,
// so the saver never asks for one.
#pragma once

#include <cstdint>

#include "platform/saver_system.h"

namespace orbel::platform {

enum class TWindowOwner : uint8_t {
  kSaver,  // the saver made its window: cursor and blanking are its own
  kHost,   // another program made it and keeps input, cursor and blanking
};

class SdlSaverSystem final : public SaverSystem {
 public:
  explicit SdlSaverSystem(TWindowOwner owner) : owner_(owner) {}

  void SetScreenSaverRunning(bool running) override;
  void ShowCursor(bool show) override;
  void HideApplicationWindow() override {}                      // no task-bar window of ours
  PasswordFlagValue ReadPasswordFlag() override { return {}; }  // kNoKey: no password
  std::optional<int32_t> VerifyScreenSavePassword(NativeWindow) override { return std::nullopt; }

 private:
  TWindowOwner owner_;
};

}  // namespace orbel::platform
