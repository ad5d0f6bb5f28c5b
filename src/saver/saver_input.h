// Which input ends the full-screen saver: the rules of its message filter as
// one pure function, so every row is tested without a window system.
//
// The filter sees each message the program takes from its queue before it
// is dispatched. Keys end the saver when the settings allow it (Escape
// only, with OnlyEscKeyExit); mouse buttons and moves end it unless the
// cursor is shown or only Escape counts. Mouse moves are counted down
// first: six are ignored, the seventh ends the saver, and the countdown
// starts afresh every 2 seconds and after every attempt to end, so the
// moves a window's appearance and a nudged table produce are absorbed.
// The system's own request to start a screen saver is swallowed.
//
// With Keys, Right, Left and Space steer the show instead (next picture,
// previous picture, pause and resume) and never end it, whatever the other
// rules say; every other input follows the rules above.
#pragma once

#include <cstdint>

#include "settings/saver_setting.h"

namespace orbel {

// A message as the filter sorts it.
enum class TSaverInputKind : uint8_t {
  kKeyDown,  // a key, system keys included
  kMouseMove,
  kButtonDown,         // the left or the right mouse button
  kScreenSaveCommand,  // the system asks to start its screen saver
  kOther,              // middle button, wheel, anything else
};

struct TSaverInput {
  TSaverInputKind Kind = TSaverInputKind::kOther;
  uint32_t VirtualKey = 0;  // kKeyDown only
};

inline constexpr uint32_t kVirtualKeyEscape = 27;
inline constexpr uint32_t kVirtualKeySpace = 32;
inline constexpr uint32_t kVirtualKeyLeft = 37;
inline constexpr uint32_t kVirtualKeyRight = 39;
// The value the mouse-move countdown starts from.
inline constexpr int32_t kMouseMoveCountdownReset = 6;

// The settings the filter reads.
struct TExitRules {
  bool MouseMove = false;
  bool MousePress = true;
  bool KeyboardPress = true;
  bool ShowCursor = false;
  bool OnlyEscKeyExit = false;
  bool Keys = false;  // Right, Left and Space steer the show

  static TExitRules From(const TSaverSetting& s) {
    return {s.MouseMove, s.MousePress, s.KeyboardPress, s.ShowCursor, s.OnlyEscKeyExit, s.Keys};
  }
};

// What a steering key asks of the show.
enum class TShowSteer : uint8_t { kNone, kNext, kPrevious, kPause };

struct TInputDecision {
  // Try to end the saver (ask for the password where one is set).
  bool TryClose = false;
  // Keep the message from being dispatched.
  bool Handled = false;
  // With Keys: the show's next or previous picture at once, or the
  // interval paused or resumed.
  TShowSteer Steer = TShowSteer::kNone;

  friend bool operator==(const TInputDecision&, const TInputDecision&) = default;
};

// The filter's decision for one message while the window is visible (an
// invisible window's filter does nothing). A counted mouse move lowers
// countdown by one; the reset after TryClose is the caller's.
TInputDecision DecideSaverInput(const TSaverInput& input, const TExitRules& rules,
                                int32_t& countdown);

}  // namespace orbel
