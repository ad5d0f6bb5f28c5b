/*
 * Decides whether the full-screen saver may end, and tells the system whether a saver runs.
 * VerifySaverPassword reads the registry flag through PasswordRequired and asks the system's
 * password module only when the flag requires it. It can show the cursor while the module asks and
 * hide it again afterwards.
 */
#include "saver/saver_password.h"

#include "base/str_to_int.h"

namespace orbel {

bool PasswordRequired(const platform::PasswordFlagValue& flag) {
  using Kind = platform::PasswordFlagValue::Kind;
  switch (flag.kind) {
    // A number asks for a password when it is not 0; text asks only when StrToInt reads it as a
    // number other than 0.
    case Kind::kNumber: return flag.Number != 0;
    case Kind::kText: {
      const auto n = StrToInt(flag.Text);
      return n && *n != 0;
    }
    case Kind::kNoKey:
    case Kind::kNoValue:
    case Kind::kOther: return false;
  }
  return false;
}

bool VerifySaverPassword(platform::SaverSystem& system, platform::NativeWindow window,
                         TChangeCursor changeCursor) {
  try {
    if (!PasswordRequired(system.ReadPasswordFlag())) return true;
    const bool cursor = changeCursor == TChangeCursor::kYes;
    if (cursor) system.ShowCursor(true);
    const std::optional<int32_t> answer = system.VerifyScreenSavePassword(window);
    // The cursor is hidden again after the module answers. No answer lets the saver end; otherwise
    // only the low byte counts, so 0x100 refuses and 0x101 accepts.
    if (cursor) system.ShowCursor(false);
    // The module's answer is a one-byte truth value.
    return !answer || (static_cast<uint32_t>(*answer) & 0xFFu) != 0;
  } catch (...) {
    // An exception from reading the flag or from the module also lets the saver end.
    return true;
  }
}

void SetSaverRunning(platform::SaverSystem& system, bool running, TChangeCursor changeCursor) {
  system.SetScreenSaverRunning(running);
  // The cursor is hidden while the saver runs and shown again when it stops.
  if (changeCursor == TChangeCursor::kYes) system.ShowCursor(!running);
}

}  // namespace orbel
