// The transition driver: positions, pacing, completion, Stop, manual mode
// and the thread rules, on both pacers (worker thread and message loop).
#include <gtest/gtest.h>

#include <stdexcept>

#include "pictureshow/control_fixture.h"

namespace orbel::testing {
namespace {

enum class Pacer { Worker, Loop };

class DriverTest : public ControlTest, public ::testing::WithParamInterface<Pacer> {
 protected:
  DriverTest() {
    ctl.SetThreaded(GetParam() == Pacer::Worker);
    ctl.SetStyle(5);  // a wipe from the left: each frame shows where it is
  }
};

INSTANTIATE_TEST_SUITE_P(Pacers, DriverTest, ::testing::Values(Pacer::Worker, Pacer::Loop),
                         [](const auto& info) {
                           return info.param == Pacer::Worker ? "Worker" : "Loop";
                         });

TEST_P(DriverTest, RunsThePositionsOfTheStepRuleAndCompletesOnce) {
  struct Case {
    bool reverse;
    std::vector<uint8_t> expected;
  } cases[] = {
      // Each transition starts where the previous one ended (a new control
      // at 0), so no frame is drawn at the start position: the first one is
      // at Step.
      {false, {30, 60, 90, 100}},
      {true, {70, 40, 10, 0}},
      {false, {30, 60, 90, 100}},
  };
  ctl.SetStep(30);
  for (const Case& c : cases) {
    positions.clear();
    completions = 0;
    SetSolidPicture(ctl, 20, 10, c.reverse ? kBlue : kRed);
    ctl.SetReverse(c.reverse);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(positions, c.expected) << "reverse " << c.reverse;
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ctl.Busy());
    EXPECT_EQ(ctl.OldBitmap(), nullptr);
    EXPECT_EQ(ctl.NewBitmap(), nullptr);
    EXPECT_EQ(ctl.AnimateThread(), nullptr);
    EXPECT_EQ(ctl.Progress(), c.reverse ? 0 : 100);
  }
}

TEST_P(DriverTest, ForwardEndShowsTheNewPictureAndReverseEndTheOldOne) {
  SetSolidPicture(ctl, 20, 10, kRed);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(ctl.ScreenBitmap().Pixels(), Solid(20, 10, kRed));
  EXPECT_EQ(window.Surface(), Solid(20, 10, kRed));

  // Reverse from red to blue: it plays backwards and ends on the old (red).
  SetSolidPicture(ctl, 20, 10, kBlue);
  ctl.SetReverse(true);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(window.Surface(), Solid(20, 10, kRed));
}

TEST_P(DriverTest, StepFourDelayThirtyHasTwentyFiveStepsOfAtLeastTheDelay) {
  SetSolidPicture(ctl, 20, 10, kRed);
  const uint32_t start = ticks.Now();
  ASSERT_TRUE(RunToEnd());
  ASSERT_EQ(positions.size(), 25u);
  EXPECT_EQ(positions.front(), 4);
  for (size_t i = 1; i < frameTimes.size(); ++i)
    EXPECT_GE(frameTimes[i] - frameTimes[i - 1], 30u) << "step " << i;
  EXPECT_GE(frameTimes.back() - start, 720u);
}

// The clock jumps by hours in the middle of a transition (the machine
// slept), also across the wrap of the 32-bit counter: the frame after the
// jump comes without a wait, every later one keeps the delay again, and the
// transition runs through every position to its one completion.
TEST_P(DriverTest, AJumpOfTheClockMidTransitionEndsItNormally) {
  constexpr uint32_t kHours3 = 3 * 3600 * 1000;
  for (const uint32_t jump : {kHours3, UINT32_MAX - ticks.Now() + 5000}) {
    SCOPED_TRACE(jump);
    positions.clear();
    frameTimes.clear();
    completions = 0;
    ctl.OnProgress = [&](TCustomOrbelscreen* s) {
      positions.push_back(s->Progress());
      frameTimes.push_back(ticks.Now());
      if (s->Progress() == 40) ticks.Advance(jump);
    };
    SetSolidPicture(ctl, 20, 10, jump == kHours3 ? kRed : kBlue);
    ctl.SetStep(10);
    ASSERT_TRUE(RunToEnd());
    // A transition after another one draws its start position first.
    if (positions.front() == 0) {
      positions.erase(positions.begin());
      frameTimes.erase(frameTimes.begin());
    }
    EXPECT_EQ(positions, (std::vector<uint8_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ctl.Busy());
    // 40 -> 50 spans the jump; the delay (30 ms) holds for every other step.
    for (size_t i = 1; i < frameTimes.size(); ++i)
      if (positions[i] != 50) {
        EXPECT_GE(frameTimes[i] - frameTimes[i - 1], 30u) << "step " << i;
      }
    EXPECT_LT(frameTimes[4] - frameTimes[3] - jump, 30u) << "no wait after the jump";
  }
}

TEST_P(DriverTest, StopEndsAtOnceWithoutCompletionAndKeepsTheLastFrame) {
  ctl.SetStep(10);
  ctl.OnProgress = [this](TCustomOrbelscreen* s) { positions.push_back(s->Progress()); };
  SetSolidPicture(ctl, 20, 10, kRed);
  if (GetParam() == Pacer::Worker) {
    ctl.Execute();
    ASSERT_TRUE(PumpUntil([this] { return ctl.Progress() >= 30; }));
    ctl.Stop();
  } else {
    // The loop runs inside Execute: stop from a message it processes.
    ctl.OnProgress = [this](TCustomOrbelscreen* s) {
      positions.push_back(s->Progress());
      if (s->Progress() == 30) PostToMainThread([this] { ctl.Stop(); });
    };
    ctl.Execute();
  }
  EXPECT_FALSE(ctl.Busy());
  EXPECT_FALSE(ctl.Stopping());
  EXPECT_EQ(ctl.AnimateThread(), nullptr);
  EXPECT_EQ(ctl.OldBitmap(), nullptr);
  EXPECT_EQ(completions, 0);
  const uint8_t at = ctl.Progress();
  EXPECT_GE(at, 30);
  EXPECT_LT(at, 100);
  // Nothing runs on afterwards.
  for (int i = 0; i < 20; ++i) ProcessMessages();
  EXPECT_EQ(ctl.Progress(), at);
  EXPECT_EQ(positions.back(), at);
  // The screen keeps the frame last composed: the wipe's red part.
  const int32_t red = CountPixels(window.Surface(), {0, 0, 20, 10}, kRed);
  EXPECT_EQ(red, 10 * (20 * at / 100));
  EXPECT_EQ(window.Surface(), ctl.ScreenBitmap().Pixels());

  // The next transition starts from that frame.
  ctl.OnProgress = nullptr;
  SetSolidPicture(ctl, 20, 10, kBlue);
  ctl.SetStyle(118);
  positions.clear();
  ctl.Execute();
  ASSERT_TRUE(PumpUntil([this] { return !ctl.Busy(); }));
  EXPECT_EQ(CountPixels(ctl.ScreenBitmap().Pixels(), {0, 0, 20, 10}, kBlue), 200);
}

TEST_P(DriverTest, StopFromAFrameEventEndsWithoutCompletionOrDeadlock) {
  ctl.SetStep(10);
  ctl.OnAfterNewFrame = [](TCustomOrbelscreen* s, TBitmap*, TBitmap*) {
    if (s->Progress() == 40) s->Stop();
  };
  SetSolidPicture(ctl, 20, 10, kRed);
  ctl.Execute();
  ASSERT_TRUE(PumpUntil([this] { return !ctl.Busy(); }));
  for (int i = 0; i < 20; ++i) ProcessMessages();
  EXPECT_EQ(ctl.Progress(), 40);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(ctl.AnimateThread(), nullptr);

  // The control is free for the next transition, which completes normally.
  ctl.OnAfterNewFrame = nullptr;
  SetSolidPicture(ctl, 20, 10, kBlue);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(window.Surface(), Solid(20, 10, kBlue));
}

TEST_P(DriverTest, ManualHoldsAfterTheFirstFrameUntilSwitchedOff) {
  ctl.SetStep(25);
  // Switching Manual on while Idle puts Progress at the start (0) without a
  // frame; a transition starting there draws none either.
  ctl.SetManual(true);
  SetSolidPicture(ctl, 20, 10, kBlue);
  ctl.Execute();
  for (int i = 0; i < 20; ++i) ProcessMessages();
  EXPECT_TRUE(ctl.Busy());
  EXPECT_EQ(ctl.AnimateThread(), nullptr);
  EXPECT_TRUE(positions.empty());

  // The owner moves it; reaching 100 does not complete it.
  ctl.SetProgress(100);
  ctl.SetProgress(50);
  EXPECT_TRUE(ctl.Busy());
  EXPECT_EQ(completions, 0);

  ctl.SetManual(false);
  ASSERT_TRUE(PumpUntil([this] { return !ctl.Busy(); }));
  EXPECT_EQ(positions, (std::vector<uint8_t>{100, 50, 75, 100}));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(window.Surface(), Solid(20, 10, kBlue));
}

TEST_P(DriverTest, ManualOnWhileDrivenHoldsThenOffCompletesOnce) {
  ctl.SetStep(10);
  SetSolidPicture(ctl, 20, 10, kRed);
  if (GetParam() == Pacer::Worker) {
    ctl.Execute();
    ASSERT_TRUE(PumpUntil([this] { return ctl.Progress() >= 20; }));
    ctl.SetManual(true);
  } else {
    ctl.OnProgress = [this](TCustomOrbelscreen* s) {
      positions.push_back(s->Progress());
      if (s->Progress() == 20) s->SetManual(true);
    };
    ctl.Execute();  // returns once held
  }
  ASSERT_TRUE(PumpUntil([this] { return ctl.AnimateThread() == nullptr; }));
  for (int i = 0; i < 20; ++i) ProcessMessages();
  const uint8_t held = ctl.Progress();
  EXPECT_TRUE(ctl.Busy());
  EXPECT_LT(held, 100);
  EXPECT_EQ(completions, 0);

  ctl.SetManual(false);
  ASSERT_TRUE(PumpUntil([this] { return !ctl.Busy(); }));
  EXPECT_EQ(ctl.Progress(), 100);
  EXPECT_EQ(completions, 1);
}

TEST_P(DriverTest, ErrorInAFrameStepEndsTheTransition) {
  ctl.SetStep(20);
  ctl.OnProgress = [](TCustomOrbelscreen* s) {
    if (s->Progress() == 40) throw std::runtime_error("frame handler failed");
  };
  SetSolidPicture(ctl, 20, 10, kRed);
  if (GetParam() == Pacer::Worker) {
    // Raised again in the worker, which ends; its end completes the
    // transition as if it had run to the end.
    ctl.Execute();
    ASSERT_TRUE(PumpUntil([this] { return !ctl.Busy(); }));
    EXPECT_EQ(completions, 1);
  } else {
    // The loop runs inside Execute, which cleans up and passes it on.
    EXPECT_THROW(ctl.Execute(), std::runtime_error);
    EXPECT_FALSE(ctl.Busy());
    EXPECT_EQ(completions, 0);
  }
  EXPECT_EQ(ctl.Progress(), 40);
  EXPECT_EQ(ctl.OldBitmap(), nullptr);
  EXPECT_EQ(ctl.NewBitmap(), nullptr);
  EXPECT_EQ(ctl.AnimateThread(), nullptr);
}

TEST_P(DriverTest, ExecuteWhileBusyOrWithoutPictureDoesNothing) {
  ctl.Execute();  // no picture
  EXPECT_FALSE(ctl.Busy());
  EXPECT_TRUE(positions.empty());

  ctl.SetStep(50);
  SetSolidPicture(ctl, 20, 10, kRed);
  ctl.SetManual(true);
  ctl.Execute();
  TBitmap* const oldBitmap = ctl.OldBitmap();
  SetSolidPicture(ctl, 20, 10, kBlue);
  ctl.Execute();  // set up already: nothing
  EXPECT_EQ(ctl.OldBitmap(), oldBitmap);
  // The running transition keeps its own copy of the picture.
  ctl.SetManual(false);
  ASSERT_TRUE(PumpUntil([this] { return !ctl.Busy(); }));
  EXPECT_EQ(window.Surface(), Solid(20, 10, kRed));
  EXPECT_EQ(completions, 1);
}

TEST_F(ControlTest, DestroyingTheControlMidTransitionWaitsAndFiresNoCompletion) {
  int completed = 0;
  {
    TOrbelscreen local{platform::SystemFileSystem()};
    local.SetParent(&window);
    local.SetAutoSize(false);
    local.SetBounds(0, 0, 20, 10);
    local.SetThreaded(true);
    local.SetTickSource(&ticks);
    local.SetStep(1);
    local.OnComplete = [&](TCustomOrbelscreen*) { ++completed; };
    SetSolidPicture(local, 20, 10, kRed);
    local.Execute();
    ASSERT_TRUE(PumpUntil([&] { return local.Progress() >= 3; }));
  }
  EXPECT_EQ(completed, 0);
}

TEST_F(ControlTest, WorkerSleepsWhatIsLeftOfTheDelay) {
  ctl.SetThreaded(true);
  ctl.SetStep(50);
  ctl.SetDelay(30);
  SetSolidPicture(ctl, 20, 10, kRed);
  ASSERT_TRUE(RunToEnd());
  // Two steps; after the first (the fake clock moved 1 ms between the
  // worker's two readings) it sleeps the remaining 29 ms; after the last it
  // ends without sleeping.
  EXPECT_EQ(ticks.Sleeps(), (std::vector<uint32_t>{29}));
}

TEST_F(ControlTest, LoopProcessesMessagesAtLeastOncePerStep) {
  ctl.SetThreaded(false);
  ctl.SetStep(25);
  ctl.SetDelay(0);
  int processed = 0;
  std::vector<int> processedAtFrame;
  ctl.OnProgress = [&](TCustomOrbelscreen*) {
    processedAtFrame.push_back(processed);
    PostToMainThread([&] { ++processed; });
  };
  SetSolidPicture(ctl, 20, 10, kRed);
  ctl.Execute();
  ProcessMessages();  // the call posted by the last frame
  EXPECT_EQ(processedAtFrame, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ControlTest, SetProgressRules) {
  ctl.SetStyle(200);  // out of range: frames draw and invalidate nothing
  SetSolidPicture(ctl, 20, 10, kRed);
  window.PaintedRects.clear();

  ctl.SetProgress(50);  // Idle: nothing stored, nothing drawn
  EXPECT_EQ(ctl.Progress(), 0);
  EXPECT_TRUE(positions.empty());

  ctl.SetManual(true);
  ctl.Execute();
  ctl.SetProgress(150);
  EXPECT_EQ(ctl.Progress(), 100);
  ctl.SetProgress(100);  // the current value: no frame, no event
  EXPECT_EQ(positions, (std::vector<uint8_t>{100}));
  EXPECT_FALSE(window.HasInvalidArea());

  // Going back invalidates the whole picture area first.
  ctl.SetProgress(60);
  EXPECT_TRUE(window.HasInvalidArea());
  window.Update();
  EXPECT_EQ(window.PaintedRects, (std::vector<Rect>{{0, 0, 20, 10}}));
  ctl.Stop();
  EXPECT_EQ(completions, 0);
}

TEST_F(ControlTest, SmallerProgressInvalidatesThePictureAreaWhereItIsShown) {
  // A centred 10 x 4 picture on a control at (3, 2) in a larger window.
  platform::HeadlessWindow big(40, 20, kBlack);
  ctl.SetParent(&big);
  ctl.SetBounds(3, 2, 20, 10);
  ctl.SetCenter(true);
  ctl.SetStyle(200);
  ctl.SetManual(true);
  SetSolidPicture(ctl, 10, 4, kRed);
  ctl.Execute();
  ctl.SetProgress(80);
  big.Update();
  big.PaintedRects.clear();
  ctl.SetProgress(30);
  big.Update();
  EXPECT_EQ(big.PaintedRects, (std::vector<Rect>{{3 + 5, 2 + 3, 3 + 15, 2 + 7}}));
  ctl.Stop();
}

TEST_F(ControlTest, StyleZeroWithoutHandlerEndsInOneFrame) {
  ctl.SetStyle(0);
  ctl.SetThreaded(false);
  SetSolidPicture(ctl, 20, 10, kRed);
  ctl.Execute();
  EXPECT_EQ(positions, (std::vector<uint8_t>{100}));
  EXPECT_EQ(ctl.Progress(), 100);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(window.Surface(), Solid(20, 10, kRed));
}

TEST_F(ControlTest, ManualWhileIdleSetsTheStartPositionWithoutDrawing) {
  ctl.SetReverse(true);
  ctl.SetManual(true);
  EXPECT_EQ(ctl.Progress(), 100);
  EXPECT_TRUE(positions.empty());
  ctl.SetReverse(false);
  ctl.SetManual(false);
  EXPECT_EQ(ctl.Progress(), 0);
}

TEST_F(ControlTest, StopWhileIdleDoesNothing) {
  ctl.Stop();
  EXPECT_FALSE(ctl.Busy());
  EXPECT_EQ(completions, 0);
}

TEST_F(ControlTest, ErrorInTheFirstFrameLeavesTheControlIdle) {
  // With Reverse on, preparing draws the frame at 100 inside Execute.
  ctl.SetReverse(true);
  ctl.OnBeforeNewFrame = [](TCustomOrbelscreen*, TBitmap*, TBitmap*) {
    throw std::runtime_error("frame handler failed");
  };
  SetSolidPicture(ctl, 20, 10, kRed);
  EXPECT_THROW(ctl.Execute(), std::runtime_error);
  EXPECT_FALSE(ctl.Busy());
  EXPECT_EQ(ctl.OldBitmap(), nullptr);
  EXPECT_EQ(ctl.NewBitmap(), nullptr);
  EXPECT_EQ(ctl.AnimateThread(), nullptr);
}

}  // namespace
}  // namespace orbel::testing
