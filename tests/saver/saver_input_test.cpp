// The full-screen saver's message filter: every row of its rules and the
// mouse-move countdown, as a table.
#include "saver/saver_input.h"

#include <gtest/gtest.h>

namespace orbel::testing {
namespace {

// An ordinary key: the table sets it against Escape, and the steering test against Right, Left and
// Space, to show which rules treat every key alike.
constexpr uint32_t kKeyA = 'A';

// Only key-down inputs carry a key code; the other inputs below carry just their kind.
TSaverInput Key(uint32_t vk) { return {TSaverInputKind::kKeyDown, vk}; }
constexpr TSaverInput kMove{TSaverInputKind::kMouseMove};
constexpr TSaverInput kButton{TSaverInputKind::kButtonDown};
constexpr TSaverInput kScreenSave{TSaverInputKind::kScreenSaveCommand};
constexpr TSaverInput kOther{TSaverInputKind::kOther};

// The defaults: MouseMove off, MousePress on, KeyboardPress on.
constexpr TExitRules kDefaults{};
// MouseMove on with everything else at its default, so only the move countdown decides a move.
constexpr TExitRules kMoveOn{.MouseMove = true};
// MouseMove is on here too, so the table shows that Escape-only beats the countdown: a move at 0
// still does nothing.
constexpr TExitRules kOnlyEsc{.MouseMove = true, .OnlyEscKeyExit = true};
// With the cursor shown, moves and clicks never end the saver, yet a key still closes even though
// KeyboardPress is off, as the case "key, cursor shown, keyboard off" requires.
constexpr TExitRules kCursor{.MouseMove = true, .KeyboardPress = false, .ShowCursor = true};
// Keyboard off and cursor hidden: no key ends the saver, Escape included.
constexpr TExitRules kNoKeys{.KeyboardPress = false};
constexpr TExitRules kNoPress{.MouseMove = true, .MousePress = false};

// TryClose comes first and Handled second; Handled means the form swallows the message, as a click
// does when it ends the saver.
constexpr TInputDecision kNothing{false, false};
constexpr TInputDecision kClose{true, false};
constexpr TInputDecision kCloseHandled{true, true};
constexpr TInputDecision kSwallow{false, true};

// Each row gives the countdown before and after the call, because DecideSaverInput reads and
// writes it through its third argument.
TEST(SaverInput, EveryRule) {
  struct Case {
    const char* label;
    TSaverInput input;
    TExitRules rules;
    int32_t countdown;
    TInputDecision decision;
    int32_t countdownAfter;
  };
  // The countdown moves only for a move with MouseMove on and a value above 0, e.g. 6 becomes 5
  // and 1 becomes 0; at 0 or below the move closes and the value stays, so -3 stays -3.
  const Case cases[] = {
      {.label = "key, defaults",
       .input = Key(kKeyA),
       .rules = kDefaults,
       .countdown = 6,
       .decision = kClose,
       .countdownAfter = 6},
      {.label = "Escape, defaults",
       .input = Key(kVirtualKeyEscape),
       .rules = kDefaults,
       .countdown = 6,
       .decision = kClose,
       .countdownAfter = 6},
      {.label = "key, only Escape",
       .input = Key(kKeyA),
       .rules = kOnlyEsc,
       .countdown = 6,
       .decision = kNothing,
       .countdownAfter = 6},
      {.label = "Escape, only Escape",
       .input = Key(kVirtualKeyEscape),
       .rules = kOnlyEsc,
       .countdown = 6,
       .decision = kClose,
       .countdownAfter = 6},
      {.label = "key, cursor shown, keyboard off",
       .input = Key(kKeyA),
       .rules = kCursor,
       .countdown = 6,
       .decision = kClose,
       .countdownAfter = 6},
      {.label = "key, keyboard off",
       .input = Key(kKeyA),
       .rules = kNoKeys,
       .countdown = 6,
       .decision = kNothing,
       .countdownAfter = 6},
      {.label = "Escape, keyboard off",
       .input = Key(kVirtualKeyEscape),
       .rules = kNoKeys,
       .countdown = 6,
       .decision = kNothing,
       .countdownAfter = 6},

      {.label = "move, defaults (MouseMove off)",
       .input = kMove,
       .rules = kDefaults,
       .countdown = 0,
       .decision = kNothing,
       .countdownAfter = 0},
      {.label = "move counted down",
       .input = kMove,
       .rules = kMoveOn,
       .countdown = 6,
       .decision = kNothing,
       .countdownAfter = 5},
      {.label = "last ignored move",
       .input = kMove,
       .rules = kMoveOn,
       .countdown = 1,
       .decision = kNothing,
       .countdownAfter = 0},
      {.label = "move at 0 ends",
       .input = kMove,
       .rules = kMoveOn,
       .countdown = 0,
       .decision = kClose,
       .countdownAfter = 0},
      {.label = "move below 0 ends",
       .input = kMove,
       .rules = kMoveOn,
       .countdown = -3,
       .decision = kClose,
       .countdownAfter = -3},
      {.label = "move, cursor shown",
       .input = kMove,
       .rules = kCursor,
       .countdown = 0,
       .decision = kNothing,
       .countdownAfter = 0},
      {.label = "move, only Escape",
       .input = kMove,
       .rules = kOnlyEsc,
       .countdown = 0,
       .decision = kNothing,
       .countdownAfter = 0},

      {.label = "click, defaults",
       .input = kButton,
       .rules = kDefaults,
       .countdown = 6,
       .decision = kCloseHandled,
       .countdownAfter = 6},
      {.label = "click, MousePress off",
       .input = kButton,
       .rules = kNoPress,
       .countdown = 6,
       .decision = kNothing,
       .countdownAfter = 6},
      {.label = "click, cursor shown",
       .input = kButton,
       .rules = kCursor,
       .countdown = 6,
       .decision = kNothing,
       .countdownAfter = 6},
      {.label = "click, only Escape",
       .input = kButton,
       .rules = kOnlyEsc,
       .countdown = 6,
       .decision = kNothing,
       .countdownAfter = 6},

      {.label = "screen saver request, defaults",
       .input = kScreenSave,
       .rules = kDefaults,
       .countdown = 6,
       .decision = kSwallow,
       .countdownAfter = 6},
      {.label = "screen saver request, only Escape",
       .input = kScreenSave,
       .rules = kOnlyEsc,
       .countdown = 6,
       .decision = kSwallow,
       .countdownAfter = 6},
      {.label = "screen saver request, cursor shown",
       .input = kScreenSave,
       .rules = kCursor,
       .countdown = 6,
       .decision = kSwallow,
       .countdownAfter = 6},

      {.label = "other message",
       .input = kOther,
       .rules = kMoveOn,
       .countdown = 0,
       .decision = kNothing,
       .countdownAfter = 0},
  };
  // Each case copies its countdown, so one row's write-back cannot leak into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    int32_t countdown = c.countdown;
    const TInputDecision d = DecideSaverInput(c.input, c.rules, countdown);
    EXPECT_EQ(d.TryClose, c.decision.TryClose);
    EXPECT_EQ(d.Handled, c.decision.Handled);
    EXPECT_EQ(countdown, c.countdownAfter);
  }
}

// With Keys, Right, Left and Space steer the show under every rule set and
// never end it; every other key, and the mouse, follow the rules as before.
// Without Keys the three are keys like any other.
TEST(SaverInput, SteeringKeysAgainstTheExitRules) {
  // The four rule sets cover Escape-only, cursor shown and keyboard off, the rules under which a
  // key can fail to end the saver.
  const struct {
    const char* label;
    TExitRules rules;
  } ruleSets[] = {{"defaults", kDefaults},
                  {"only Escape", kOnlyEsc},
                  {"cursor shown", kCursor},
                  {"keyboard off", kNoKeys}};
  // Each steering key is paired with the steer it must yield once Keys is on.
  const struct {
    uint32_t key;
    TShowSteer steer;
  } steering[] = {{kVirtualKeyRight, TShowSteer::kNext},
                  {kVirtualKeyLeft, TShowSteer::kPrevious},
                  {kVirtualKeySpace, TShowSteer::kPause}};
  for (const auto& set : ruleSets) {
    SCOPED_TRACE(set.label);
    // The copy differs from the rule set only in Keys, so any difference in the decisions comes
    // from Keys alone.
    TExitRules with = set.rules;
    with.Keys = true;
    for (const auto& k : steering) {
      int32_t countdown = 6;
      // Without Keys the steer stays kNone; whether the key closes is left to the rules and is
      // checked by the table above.
      const TInputDecision plain = DecideSaverInput(Key(k.key), set.rules, countdown);
      EXPECT_EQ(plain.Steer, TShowSteer::kNone);
      // With Keys the steering key is swallowed and never closes, even with the keyboard off or
      // only Escape allowed.
      const TInputDecision steered = DecideSaverInput(Key(k.key), with, countdown);
      EXPECT_FALSE(steered.TryClose) << k.key;
      EXPECT_TRUE(steered.Handled) << k.key;
      EXPECT_EQ(steered.Steer, k.steer) << k.key;
    }
    // Everything else decides as without Keys.
    for (const TSaverInput& other :
         {Key(kKeyA), Key(kVirtualKeyEscape), Key(38), kMove, kButton, kScreenSave, kOther}) {
      // Both countdowns start at 0, so under rules with MouseMove on a move closes in both calls;
      // the two decisions and the written-back countdowns must match.
      int32_t a = 0, b = 0;
      EXPECT_EQ(DecideSaverInput(other, with, a), DecideSaverInput(other, set.rules, b));
      EXPECT_EQ(a, b);
    }
  }
}

// Six moves are absorbed from a fresh countdown, the seventh ends the saver.
TEST(SaverInput, SeventhMoveFromAResetEnds) {
  // From the reset value each move lowers the countdown by one; after the sixth it stands at 0, so
  // the seventh is the first to close.
  int32_t countdown = kMouseMoveCountdownReset;
  for (int i = 1; i <= 6; ++i)
    ASSERT_FALSE(DecideSaverInput(kMove, kMoveOn, countdown).TryClose) << "move " << i;
  EXPECT_TRUE(DecideSaverInput(kMove, kMoveOn, countdown).TryClose);
}

// TExitRules::From takes its exit flags from the settings; a fresh TSaverSetting yields MouseMove
// off with both kinds of press on.
TEST(SaverInput, RulesComeFromTheSettings) {
  TSaverSetting s;
  EXPECT_EQ(TExitRules::From(s).MouseMove, false);
  EXPECT_EQ(TExitRules::From(s).MousePress, true);
  EXPECT_EQ(TExitRules::From(s).KeyboardPress, true);
  // Each flag is set to differ from the value kDefaults gives it, so any flag that From failed to
  // copy would fail the check below.
  s.MouseMove = true;
  s.MousePress = false;
  s.KeyboardPress = false;
  s.ShowCursor = true;
  s.OnlyEscKeyExit = true;
  const TExitRules r = TExitRules::From(s);
  EXPECT_TRUE(r.MouseMove && !r.MousePress && !r.KeyboardPress && r.ShowCursor && r.OnlyEscKeyExit);
}

}  // namespace
}  // namespace orbel::testing
