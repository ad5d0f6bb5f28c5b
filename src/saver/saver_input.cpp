#include "saver/saver_input.h"

namespace orbel {

TInputDecision DecideSaverInput(const TSaverInput& input, const TExitRules& rules,
                                int32_t& countdown) {
  // The mouse never ends a saver that shows the cursor, nor one that only
  // Escape ends.
  const bool mouseIgnored = rules.ShowCursor || rules.OnlyEscKeyExit;
  switch (input.Kind) {
    case TSaverInputKind::kKeyDown:
      if (rules.Keys) {
        // Taken by the show, so nothing else reacts to them.
        switch (input.VirtualKey) {
          case kVirtualKeyRight: return {false, true, TShowSteer::kNext};
          case kVirtualKeyLeft: return {false, true, TShowSteer::kPrevious};
          case kVirtualKeySpace: return {false, true, TShowSteer::kPause};
          default: break;
        }
      }
      if (rules.OnlyEscKeyExit) return {input.VirtualKey == kVirtualKeyEscape, false};
      // With the cursor shown, the keyboard is the only way out.
      return {rules.ShowCursor || rules.KeyboardPress, false};
    case TSaverInputKind::kMouseMove:
      if (mouseIgnored || !rules.MouseMove) return {};
      if (countdown > 0) {
        --countdown;
        return {};
      }
      return {true, false};
    case TSaverInputKind::kButtonDown:
      if (mouseIgnored || !rules.MousePress) return {};
      return {true, true};
    case TSaverInputKind::kScreenSaveCommand: return {false, true};
    case TSaverInputKind::kOther: return {};
  }
  return {};
}

}  // namespace orbel
