// The full-screen saver's message filter: every row of its rules and the
// mouse-move countdown, as a table.
#include "saver/saver_input.h"

#include <gtest/gtest.h>

namespace orbel::testing {
namespace {

constexpr uint32_t kKeyA = 'A';

TSaverInput Key(uint32_t vk) { return {TSaverInputKind::kKeyDown, vk}; }
constexpr TSaverInput kMove{TSaverInputKind::kMouseMove};
constexpr TSaverInput kButton{TSaverInputKind::kButtonDown};
constexpr TSaverInput kScreenSave{TSaverInputKind::kScreenSaveCommand};
constexpr TSaverInput kOther{TSaverInputKind::kOther};

// The defaults: MouseMove off, MousePress on, KeyboardPress on.
constexpr TExitRules kDefaults{};
constexpr TExitRules kMoveOn{.MouseMove = true};
constexpr TExitRules kOnlyEsc{.MouseMove = true, .OnlyEscKeyExit = true};
constexpr TExitRules kCursor{.MouseMove = true, .KeyboardPress = false, .ShowCursor = true};
constexpr TExitRules kNoKeys{.KeyboardPress = false};
constexpr TExitRules kNoPress{.MouseMove = true, .MousePress = false};

constexpr TInputDecision kNothing{false, false};
constexpr TInputDecision kClose{true, false};
constexpr TInputDecision kCloseHandled{true, true};
constexpr TInputDecision kSwallow{false, true};

TEST(SaverInput, EveryRule) {
  struct Case {
    const char* label;
    TSaverInput input;
    TExitRules rules;
    int32_t countdown;
    TInputDecision decision;
    int32_t countdownAfter;
  };
  const Case cases[] = {
      {"key, defaults", Key(kKeyA), kDefaults, 6, kClose, 6},
      {"Escape, defaults", Key(kVirtualKeyEscape), kDefaults, 6, kClose, 6},
      {"key, only Escape", Key(kKeyA), kOnlyEsc, 6, kNothing, 6},
      {"Escape, only Escape", Key(kVirtualKeyEscape), kOnlyEsc, 6, kClose, 6},
      {"key, cursor shown, keyboard off", Key(kKeyA), kCursor, 6, kClose, 6},
      {"key, keyboard off", Key(kKeyA), kNoKeys, 6, kNothing, 6},
      {"Escape, keyboard off", Key(kVirtualKeyEscape), kNoKeys, 6, kNothing, 6},

      {"move, defaults (MouseMove off)", kMove, kDefaults, 0, kNothing, 0},
      {"move counted down", kMove, kMoveOn, 6, kNothing, 5},
      {"last ignored move", kMove, kMoveOn, 1, kNothing, 0},
      {"move at 0 ends", kMove, kMoveOn, 0, kClose, 0},
      {"move below 0 ends", kMove, kMoveOn, -3, kClose, -3},
      {"move, cursor shown", kMove, kCursor, 0, kNothing, 0},
      {"move, only Escape", kMove, kOnlyEsc, 0, kNothing, 0},

      {"click, defaults", kButton, kDefaults, 6, kCloseHandled, 6},
      {"click, MousePress off", kButton, kNoPress, 6, kNothing, 6},
      {"click, cursor shown", kButton, kCursor, 6, kNothing, 6},
      {"click, only Escape", kButton, kOnlyEsc, 6, kNothing, 6},

      {"screen saver request, defaults", kScreenSave, kDefaults, 6, kSwallow, 6},
      {"screen saver request, only Escape", kScreenSave, kOnlyEsc, 6, kSwallow, 6},
      {"screen saver request, cursor shown", kScreenSave, kCursor, 6, kSwallow, 6},

      {"other message", kOther, kMoveOn, 0, kNothing, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    int32_t countdown = c.countdown;
    const TInputDecision d = DecideSaverInput(c.input, c.rules, countdown);
    EXPECT_EQ(d.TryClose, c.decision.TryClose);
    EXPECT_EQ(d.Handled, c.decision.Handled);
    EXPECT_EQ(countdown, c.countdownAfter);
  }
}

// Six moves are absorbed from a fresh countdown, the seventh ends the saver.
TEST(SaverInput, SeventhMoveFromAResetEnds) {
  int32_t countdown = kMouseMoveCountdownReset;
  for (int i = 1; i <= 6; ++i)
    ASSERT_FALSE(DecideSaverInput(kMove, kMoveOn, countdown).TryClose) << "move " << i;
  EXPECT_TRUE(DecideSaverInput(kMove, kMoveOn, countdown).TryClose);
}

TEST(SaverInput, RulesComeFromTheSettings) {
  TSaverSetting s;
  EXPECT_EQ(TExitRules::From(s).MouseMove, false);
  EXPECT_EQ(TExitRules::From(s).MousePress, true);
  EXPECT_EQ(TExitRules::From(s).KeyboardPress, true);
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
