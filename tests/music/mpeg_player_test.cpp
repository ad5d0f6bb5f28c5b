// TMPEGPlayer against a fake library: the load and its refusals, every
// operation's calls and raises, the end of a stream seen by the position
// timer, the property rules and stream mode.
#include "music/mpeg_player.h"

#include <gtest/gtest.h>

#include <functional>

#include "fake_mpeg_library.h"
#include "support/virtual_pump.h"

namespace orbel::testing {
namespace {

#ifdef _WIN32
constexpr char kLibraryName[] = "mpegdll.dll";
#define SEP "\\"
#else
constexpr char kLibraryName[] = "libmpegdll.so";
#define SEP "/"
#endif

// The error a call raises, as "code message"; "none" when it raises none.
std::string Raised(const std::function<void()>& call) {
  // Only TMPEGError is caught, so any other exception leaves the call and fails the test.
  try {
    call();
  } catch (const TMPEGError& e) {
    return std::to_string(e.ErrorCode) + " " + e.what();
  }
  return "none";
}

struct PlayerFixture {
  FakeLibraryLoader loader;
  // lib is bound before player is constructed, since members initialize in declaration order.
  FakeMpegLibrary& lib = ResetFake();
  TMPEGPlayer player{loader};

  PlayerFixture() {
    // A non-zero TimerFreq with UseTimer gives the position timer its 1000 ms interval, which is
    // checked after a successful load.
    player.SetUseTimer(true);
    player.SetTimerFreq(1000);
    player.SetStreamName("C:\\Music\\a.mp3");
  }
  void Load() { player.LoadDecoder(); }
  void OpenAndPlay() {
    Load();
    player.Open();
    player.Play();
  }
  // Library calls since the last look.
  std::vector<std::string> Calls() {
    // A moved-from vector is valid but unspecified, so clear() makes sure the next look returns
    // only calls made after this one.
    std::vector<std::string> c = std::move(lib.calls);
    lib.calls.clear();
    return c;
  }
};

TEST(MpegPlayer, LoadsTheLibraryFromPathToDLL) {
  // Each pair is a PathToDLL folder and the path the library must be loaded from. An empty folder
  // gives the bare name, a trailing separator is not doubled, and a folder ending in a colon is
  // joined with no separator.
  const std::pair<std::string, std::string> cases[] = {
      {"", kLibraryName},
      {"C:" SEP "Lib", std::string("C:" SEP "Lib" SEP) + kLibraryName},
      {"C:" SEP "Lib" SEP, std::string("C:" SEP "Lib" SEP) + kLibraryName},
      {"C:", std::string("C:") + kLibraryName},
  };
  for (const auto& [folder, path] : cases) {
    PlayerFixture f;
    f.player.SetPathToDLL(folder);
    f.Load();
    EXPECT_EQ(f.lib.loadedPath, path);
    EXPECT_TRUE(f.player.Loaded());
  }
}

TEST(MpegPlayer, RefusesALibraryThatDoesNotLoadLacksAnExportOrFailsInit) {
  {
    PlayerFixture f;
    f.lib.loads = false;
    EXPECT_EQ(Raised([&] { f.Load(); }), "0 Can't load MPEG library");
    EXPECT_FALSE(f.player.Loaded());
  }
  {
    PlayerFixture f;
    // The lookups stop at the first missing export, so lookedUp shows the order in which exports
    // are resolved up to GetPlayerMode. The half-loaded library is then freed.
    f.lib.missingExport = "GetPlayerMode";
    EXPECT_EQ(Raised([&] { f.Load(); }), "0 MPEG library not loaded");
    EXPECT_EQ(f.lib.lookedUp, (std::vector<std::string>{
                                  "init", "deinit", "Open", "Pause", "Restart", "Stop",
                                  "SetPriority", "SetOutputDevice", "Play", "Close", "GetFrequency",
                                  "GetBitrate", "GetLayer", "GetPlayerMode"}));
    EXPECT_TRUE(f.lib.freed);
    EXPECT_FALSE(f.player.Loaded());
    EXPECT_TRUE(f.Calls().empty());  // init never ran
    EXPECT_EQ(Raised([&] { f.player.Open(); }), "0 MPEG library not loaded");
  }
  {
    PlayerFixture f;
    // With only the low byte counting, 0x100 reads as 0, so init counts as failed. The raised code
    // 1 is what LastError reports after init, not init's own result.
    f.lib.initResult = 0x100;  // only the low byte counts
    f.lib.failAfter["init"] = 1;
    EXPECT_EQ(Raised([&] { f.Load(); }), "1 Internal decoder error");
    EXPECT_EQ(f.player.LastErrorCode(), 1);
    EXPECT_FALSE(f.player.Loaded());
    // A failed init leaves no position timer behind.
    EXPECT_EQ(f.player.PositionTimer(), nullptr);
  }
  {
    PlayerFixture f;
    f.Load();
    // A full load resolves 19 exports, the last being LastError, and makes only the init call. The
    // timer exists but stays off until Play.
    EXPECT_EQ(f.lib.lookedUp.size(), 19u);
    EXPECT_EQ(f.lib.lookedUp.back(), "LastError");
    EXPECT_EQ(f.Calls(), (std::vector<std::string>{"init"}));
    ASSERT_NE(f.player.PositionTimer(), nullptr);
    EXPECT_FALSE(f.player.PositionTimer()->Enabled());
    EXPECT_EQ(f.player.PositionTimer()->Interval(), 1000u);
  }
}

TEST(MpegPlayer, EveryOperationNeedsTheLibrary) {
  PlayerFixture f;
  const std::pair<const char*, std::function<void()>> ops[] = {
      {"Open", [&] { f.player.Open(); }},
      {"Play", [&] { f.player.Play(); }},
      {"Pause", [&] { f.player.Pause(true); }},
      {"Restart", [&] { f.player.Restart(); }},
      {"Close", [&] { f.player.Close(); }},
      {"GetPlayerMode", [&] { (void)f.player.GetPlayerMode(); }},
      {"GetCurrentPos", [&] { (void)f.player.GetCurrentPos(); }},
      {"GetLength", [&] { (void)f.player.GetLength(); }},
  };
  for (const auto& [name, op] : ops) {
    SCOPED_TRACE(name);
    // Without a loaded library each of these raises code 0 before any library call.
    EXPECT_EQ(Raised(op), "0 MPEG library not loaded");
  }
  // Stop looks at the mode first.
  EXPECT_EQ(Raised([&] { f.player.Stop(); }), "2 Incorrect mode");
}

TEST(MpegPlayer, OpenAndPlayMakeTheirCallsInOrder) {
  PlayerFixture f;
  // AboveNormal is sent as "SetPriority 1", and the start and end positions reach the library as
  // "Play 10 20".
  f.player.SetPlayerPriority(TPlayPriority::AboveNormal);
  f.player.SetStartPos(10);
  f.player.SetEndPos(20);
  f.Load();
  // This drops the init call, so the later check shows only what Open and Play send.
  f.Calls();
  f.player.Open();
  EXPECT_EQ(f.lib.openedName, "C:\\Music\\a.mp3");
  // Mode 0 with no read callback and no context is file mode, as opposed to the stream mode
  // checked at the end.
  EXPECT_EQ(f.lib.openMode, 0);
  EXPECT_EQ(f.lib.readStream, nullptr);
  EXPECT_EQ(f.lib.context, nullptr);
  EXPECT_EQ(f.player.PlayedXTimes(), 1);
  // Open asks GetLength, and the fake answers 5000.
  EXPECT_EQ(f.player.Length(), 5000);
  f.player.Play();
  // Open makes two calls: the open itself and GetLength. Play sends priority, then the output
  // device (0, with an empty file name), then Play, and polls the position once.
  EXPECT_EQ(f.Calls(),
            (std::vector<std::string>{"Open", "GetLength", "SetPriority 1", "SetOutputDevice 0 ",
                                      "Play 10 20", "GetCurrentPos"}));
  EXPECT_TRUE(f.player.Playing());
  EXPECT_EQ(f.player.PlayedXTimes(), 2);
  EXPECT_TRUE(f.player.PositionTimer()->Enabled());

  f.player.Play();  // a second Play does nothing
  EXPECT_TRUE(f.Calls().empty());
}

TEST(MpegPlayer, PlayOpensAClosedStreamAndAutoPlayStartsOnce) {
  PlayerFixture f;
  f.Load();
  // AutoPlay is set after the load. Play on a closed stream opens it first, and the expected
  // single "Play 0 0" with no Restart shows the open does not start a second play.
  f.player.SetAutoPlay(true);
  f.Calls();
  f.player.Play();
  const std::vector<std::string> calls = f.Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Play 0 0"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Restart"), 0);
  EXPECT_EQ(f.player.PlayedXTimes(), 2);
}

TEST(MpegPlayer, PauseResumeAndTheEndOfTheStream) {
  PlayerFixture f;
  int ends = 0;
  std::vector<std::pair<int32_t, int32_t>> updates;
  f.player.OnPlayEnd = [&](void* sender) {
    EXPECT_EQ(sender, &f.player);
    EXPECT_FALSE(f.player.EndReached());  // cleared before the event
    ++ends;
  };
  f.player.OnPosUpdate = [&](int32_t pos, int32_t len) { updates.emplace_back(pos, len); };
  f.OpenAndPlay();
  f.Calls();

  // Pausing sends "Pause 0" and Play's resume sends "Pause 1", as the expected list shows.
  f.player.Pause(true);
  EXPECT_TRUE(f.player.Paused());
  f.player.Play();  // resumes
  EXPECT_FALSE(f.player.Paused());
  EXPECT_EQ(f.Calls(), (std::vector<std::string>{"Pause 0", "Pause 1"}));

  f.lib.position = 7000;  // beyond Length: reported as 0
  // The timer's handler is called directly, without waiting for the timer.
  f.player.UpdatePosition(nullptr);
  f.lib.position = 1200;
  f.player.UpdatePosition(nullptr);
  EXPECT_EQ(ends, 0);
  // ReachEnd makes the fake report the end, so this poll raises OnPlayEnd once, clears Playing and
  // disables the timer. It still reports the position, which gives the last update of (1200,
  // 5000).
  f.lib.ReachEnd();
  f.player.UpdatePosition(nullptr);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(f.player.Playing());
  EXPECT_FALSE(f.player.PositionTimer()->Enabled());
  EXPECT_EQ(updates.back(), std::make_pair(1200, 5000));
  // The 7000 poll is three updates from the end: 7000, 1200, then the end poll.
  EXPECT_EQ(updates[updates.size() - 3], std::make_pair(0, 5000));

  // Once ended: Stop and Pause(true) are in the wrong mode, Play restarts.
  f.lib.ReachEnd();
  EXPECT_EQ(Raised([&] { f.player.Stop(); }), "2 Incorrect mode");
  EXPECT_EQ(Raised([&] { f.player.Pause(true); }), "2 Incorrect mode");
  f.Calls();
  f.player.Play();
  // After an end, Play restarts rather than reopening: Restart, then Play's usual position poll.
  // It counts as a third play.
  EXPECT_EQ(f.Calls(), (std::vector<std::string>{"Restart", "GetCurrentPos"}));
  EXPECT_FALSE(f.player.EndReached());
  EXPECT_TRUE(f.player.Playing());
  EXPECT_EQ(f.player.PlayedXTimes(), 3);
  EXPECT_TRUE(f.player.PositionTimer()->Enabled());

  f.player.Stop();
  EXPECT_FALSE(f.player.Playing());
  f.player.Close();
  EXPECT_FALSE(f.player.Opened());
  // Close resets the play count to 0.
  EXPECT_EQ(f.player.PlayedXTimes(), 0);
  // Nothing plays: Pause(false) does nothing, Pause(true) and Stop raise.
  f.Calls();
  EXPECT_EQ(Raised([&] { f.player.Pause(false); }), "none");
  EXPECT_EQ(Raised([&] { f.player.Pause(true); }), "2 Incorrect mode");
  EXPECT_EQ(Raised([&] { f.player.Stop(); }), "2 Incorrect mode");
  EXPECT_EQ(Raised([&] { f.player.Restart(); }), "2 Incorrect mode");
  // None of the refusals above reaches the library.
  EXPECT_TRUE(f.Calls().empty());
}

TEST(MpegPlayer, TheTimerOnlyRunsWithUseTimerAndAPeriod) {
  for (int32_t freq : {0, 250}) {
    PlayerFixture f;
    f.player.SetTimerFreq(freq);
    // A period of 0 turns UseTimer off even though the fixture turned it on.
    EXPECT_EQ(f.player.UseTimer(), freq != 0);
    f.OpenAndPlay();
    // The interval follows the period even when it is 0; only Enabled depends on it being
    // non-zero.
    EXPECT_EQ(f.player.PositionTimer()->Interval(), static_cast<uint32_t>(freq));
    EXPECT_EQ(f.player.PositionTimer()->Enabled(), freq != 0);
  }
}

// The machine sleeps for hours while a stream plays (the tick count jumps,
// also across the wrap of the 32-bit counter): the position timer polls
// once for the jump, then once a period again; an end reached during the
// sleep gives one OnPlayEnd.
TEST(MpegPlayer, APositionTimerAfterAJumpOfTheClockPollsOnceThenEveryPeriod) {
  struct Case {
    uint32_t clockStart;
    bool endDuringTheJump;
  };
  // 3 h is 10,800,000 ms. From UINT32_MAX - 300 (4,294,966,995), the jump wraps the counter to
  // 10,799,699.
  constexpr uint32_t kHours3 = 3 * 3600 * 1000;
  const Case cases[] = {
      {.clockStart = 1000, .endDuringTheJump = false},
      {.clockStart = UINT32_MAX - 300, .endDuringTheJump = false},
      {.clockStart = 1000, .endDuringTheJump = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.clockStart) + (c.endDuringTheJump ? " end" : ""));
    VirtualPump clock(c.clockStart, 0);  // the player's timer runs on it
    PlayerFixture f;
    int polls = 0, ends = 0;
    f.player.OnPosUpdate = [&](int32_t, int32_t) { ++polls; };
    f.player.OnPlayEnd = [&](void*) { ++ends; };
    f.OpenAndPlay();
    polls = 0;  // Play's own poll
    auto pump = [&] {
      // Three rounds give a late timer message the chance to run. A poll count that stays at 1
      // shows no burst of catch-up polls after the jump.
      for (int i = 0; i < 3; ++i) ProcessMessages();
    };

    if (c.endDuringTheJump) f.lib.ReachEnd();
    clock.ticks.Advance(kHours3);
    pump();
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(ends, c.endDuringTheJump ? 1 : 0);
    EXPECT_EQ(f.player.Playing(), !c.endDuringTheJump);
    // The period restarts at the poll after the jump, so 999 ms more gives no poll and the next 1
    // ms gives one. A stream that ended during the jump has its timer off, so it gets none.
    clock.ticks.Advance(999);
    pump();
    EXPECT_EQ(polls, 1);
    clock.ticks.Advance(1);
    pump();
    EXPECT_EQ(polls, c.endDuringTheJump ? 1 : 2) << "the period, unless the stream ended";
    EXPECT_EQ(ends, c.endDuringTheJump ? 1 : 0);
  }
}

// Every call that reaches the library raises the code LastError gives
// after it, with the table's message (or one naming an unknown code).
TEST(MpegPlayer, RaisesTheLibrarysErrors) {
  struct Case {
    // failing names the library call that fails, and code is what LastError reports after it. op
    // is a path from a loaded player that reaches that call.
    const char* failing;
    int32_t code;
    std::function<void(TMPEGPlayer&)> op;
  };
  // GetLength fails through Open and SetPriority through Play, because those operations make the
  // calls. The last row shows that on a loaded player, setting the priority forwards it at once.
  const Case cases[] = {
      {"Open", 3, [](TMPEGPlayer& p) { p.Open(); }},
      {"GetLength", 1, [](TMPEGPlayer& p) { p.Open(); }},
      {"SetPriority", 1, [](TMPEGPlayer& p) { p.Open(), p.Play(); }},
      {"SetOutputDevice", 5, [](TMPEGPlayer& p) { p.Open(), p.Play(); }},
      {"Play", 4, [](TMPEGPlayer& p) { p.Open(), p.Play(); }},
      {"Pause", 2, [](TMPEGPlayer& p) { p.Open(), p.Play(), p.Pause(true); }},
      {"Stop", 1, [](TMPEGPlayer& p) { p.Open(), p.Play(), p.Stop(); }},
      {"Restart", 3, [](TMPEGPlayer& p) { p.Open(), p.Restart(); }},
      {"Close", 1, [](TMPEGPlayer& p) { p.Open(), p.Close(); }},
      {"GetPlayerMode", 7, [](TMPEGPlayer& p) { (void)p.GetPlayerMode(); }},
      {"GetCurrentPos", 2, [](TMPEGPlayer& p) { (void)p.GetCurrentPos(); }},
      {"SetPriority", 5, [](TMPEGPlayer& p) { p.SetPlayerPriority(TPlayPriority::Idle); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    PlayerFixture f;
    f.Load();
    // failAfter is set after the load, so init succeeds in every row.
    f.lib.failAfter[c.failing] = c.code;
    EXPECT_EQ(Raised([&] { c.op(f.player); }),
              std::to_string(c.code) + " " + MpegErrorMessage(c.code));
    EXPECT_EQ(f.player.LastErrorCode(), c.code);
  }
  // A code outside the table gets a message naming the code, which is also what the GetPlayerMode
  // row with code 7 expects.
  EXPECT_EQ(MpegErrorMessage(7), "MPEG library error 7");
}

// Play's own answer: one that does not start raises LastError's code (its
// low byte, a negative one too), code 0 only when LastError has none; a
// negative code after a Play that started is no error.
TEST(MpegPlayer, PlayThatDoesNotStartRaisesLastErrorsCode) {
  struct Case {
    int32_t playResult;
    int32_t lastError;
    const char* raised;
  };
  // A non-zero playResult is a Play that did not start. ErrorCode keeps only the low byte: -3
  // becomes 253 and -256 becomes 0. The message is built from the full code, and a lastError of 0
  // gives code 0's message. With playResult 0 the Play started, and LastError's -3 is ignored.
  const Case cases[] = {
      {.playResult = 1, .lastError = 0, .raised = "0 MPEG library not loaded"},
      {.playResult = 1, .lastError = -3, .raised = "253 MPEG library error -3"},
      {.playResult = -1, .lastError = -256, .raised = "0 MPEG library error -256"},
      {.playResult = 1, .lastError = 4, .raised = "4 Input stream is non-seekable"},
      {.playResult = 0, .lastError = -3, .raised = "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.playResult) + " " + std::to_string(c.lastError));
    PlayerFixture f;
    f.Load();
    f.player.Open();
    f.lib.playResult = c.playResult;
    f.lib.failAfter["Play"] = c.lastError;
    const std::string raised = Raised([&] { f.player.Play(); });
    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(f.player.Playing(), raised == "none");
    // LastErrorCode keeps the full value, -3, not the 253 that was raised.
    if (raised != "none") EXPECT_EQ(f.player.LastErrorCode(), c.lastError);
  }
}

TEST(MpegPlayer, NamesMustFitTheirBuffers) {
  PlayerFixture f;
  f.Load();
  f.player.SetStreamName("");
  // An empty name raises 254 without an open. 512 characters raise 253, and 511 are passed on
  // intact.
  EXPECT_EQ(Raised([&] { f.player.Open(); }), "254 Can't play non-specified stream");
  f.player.SetStreamName(std::string(512, 'a'));
  EXPECT_EQ(Raised([&] { f.player.Open(); }), "253 Stream name too long");
  EXPECT_FALSE(f.player.Opened());
  f.player.SetStreamName(std::string(511, 'a'));
  f.player.Open();
  EXPECT_EQ(f.lib.openedName, std::string(511, 'a'));

  f.player.SetOutFilename(std::string(260, 'o'));
  // 260 characters raise 252 before anything plays; 259 are passed on whole.
  EXPECT_EQ(Raised([&] { f.player.Play(); }), "252 Output file name too long");
  EXPECT_FALSE(f.player.Playing());
  f.player.SetOutFilename(std::string(259, 'o'));
  // The pcmfile device is accepted here only because an out file name is now set.
  f.player.SetOutputDevice(TOutputDevice::pcmfile);
  f.Calls();
  f.player.Play();
  // Index 1 is the device call, because Play on an open stream sends the priority first.
  EXPECT_EQ(f.Calls()[1], "SetOutputDevice 2 " + std::string(259, 'o'));
}

TEST(MpegPlayer, WritingTheStreamNameClosesTheStream) {
  PlayerFixture f;
  f.OpenAndPlay();
  f.Calls();
  f.player.SetStreamName("C:\\Music\\b.mp3");
  // A new name on an open stream closes it, which also ends Playing; on a closed stream it makes
  // no call.
  EXPECT_EQ(f.Calls(), (std::vector<std::string>{"Close"}));
  EXPECT_FALSE(f.player.Opened());
  EXPECT_FALSE(f.player.Playing());
  f.player.SetStreamName("C:\\Music\\c.mp3");  // closed: no call
  EXPECT_TRUE(f.Calls().empty());
}

TEST(MpegPlayer, OutputDeviceAndPriorityRules) {
  PlayerFixture f;
  f.player.SetOutputDevice(TOutputDevice::pcmfile);  // no file yet
  // Choosing pcmfile with no out file name is ignored, and the wavemapper value 0 stays.
  EXPECT_EQ(f.player.DeviceValue(), 0);
  EXPECT_EQ(f.player.OutputDevice(), TOutputDevice::wavemapper);
  f.player.SetOutFilename("out.wav");
  f.player.SetOutputDevice(TOutputDevice::pcmfile);
  EXPECT_EQ(f.player.DeviceValue(), 2);
  EXPECT_EQ(f.player.OutputDevice(), TOutputDevice::pcmfile);
  f.player.SetOutputDevice(TOutputDevice::wavemapper);
  EXPECT_EQ(f.player.DeviceValue(), 0);

  const std::pair<TPlayPriority, int32_t> priorities[] = {
      {TPlayPriority::Idle, -15},       {TPlayPriority::Lowest, -2},
      {TPlayPriority::BelowNormal, -1}, {TPlayPriority::Normal, 0},
      {TPlayPriority::AboveNormal, 1},  {TPlayPriority::Highest, 2},
      {TPlayPriority::TimeCritical, 15}};
  for (const auto& [priority, value] : priorities) {
    f.player.SetPlayerPriority(priority);  // not loaded: nothing forwarded
    EXPECT_EQ(f.player.PriorityValue(), value);
    EXPECT_EQ(f.player.PlayerPriority(), priority);
  }
  EXPECT_TRUE(f.Calls().empty());
  f.Load();
  f.Calls();
  f.player.SetPlayerPriority(TPlayPriority::Lowest);
  // Once loaded, a new priority is forwarded at once.
  EXPECT_EQ(f.Calls(), (std::vector<std::string>{"SetPriority -2"}));
}

TEST(MpegPlayer, StreamModeServesTheLibraryThroughItsEvents) {
  PlayerFixture f;
  f.player.SetFromStream(true);
  f.Load();
  f.player.Open();
  ASSERT_EQ(f.lib.openMode, 1);
  // In stream mode the fake records the name as "<null>", and the player itself becomes the
  // library's context for every callback.
  EXPECT_EQ(f.lib.openedName, "<null>");
  EXPECT_EQ(f.lib.context, &f.player);
  void* const ctx = f.lib.context;

  // Without handlers: the defaults.
  uint8_t flag = 1;
  void* stream = &flag;
  f.lib.openStream(ctx, &flag, &stream);
  EXPECT_EQ(stream, nullptr);
  f.lib.restartStream(ctx, nullptr, &flag);
  EXPECT_EQ(flag, 0);
  flag = 1;
  int32_t got = 0;
  char buffer[8];
  f.lib.readStream(ctx, nullptr, buffer, 8, &got, &flag);
  EXPECT_EQ(flag, 0);
  int32_t result = 0;
  f.lib.seekStream(ctx, nullptr, 4, 0, &result);
  // With no handler, seek and size both answer -1.
  EXPECT_EQ(result, -1);
  result = 0;
  f.lib.getStreamSize(ctx, nullptr, &result);
  EXPECT_EQ(result, -1);
  f.lib.closeStream(ctx, nullptr);

  // With handlers: the arguments reach the events and their answers return.
  int source = 0;
  std::vector<std::string> events;
  // The context the open handler sets comes back as the stream pointer on later calls. nonseekable
  // reaches the library's byte flag as 1.
  f.player.OnOpenStream = [&](bool& nonseekable, void*& context) {
    nonseekable = true;
    context = &source;
  };
  f.player.OnCloseStream = [&](void* c) { events.push_back(c == &source ? "close" : "?"); };
  f.player.OnRestartStream = [&](void*, bool& res) { res = true; };
  f.player.OnReadStream = [&](void* c, void* buf, int32_t n, int32_t& read, bool& res) {
    std::fill_n(static_cast<char*>(buf), n, 'x');
    read = n;
    res = c == &source;
  };
  f.player.OnSeekStream = [&](void*, int32_t distance, int32_t method, int32_t& res) {
    // 4 * 10 + 2 = 42 shows that distance and method arrive in that order.
    res = distance * 10 + method;
  };
  f.player.OnGetStreamSize = [&](void*, int32_t& res) { res = 1234; };
  flag = 0;
  f.lib.openStream(ctx, &flag, &stream);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(stream, &source);
  f.lib.restartStream(ctx, stream, &flag);
  EXPECT_EQ(flag, 1);
  flag = 0;
  f.lib.readStream(ctx, stream, buffer, 8, &got, &flag);
  EXPECT_EQ(got, 8);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(std::string(buffer, 8), "xxxxxxxx");
  f.lib.seekStream(ctx, stream, 4, 2, &result);
  EXPECT_EQ(result, 42);
  f.lib.getStreamSize(ctx, stream, &result);
  EXPECT_EQ(result, 1234);
  f.lib.closeStream(ctx, stream);
  // Only the close handler records events, so the single "close" also shows the stream pointer
  // reached it.
  EXPECT_EQ(events, (std::vector<std::string>{"close"}));
}

}  // namespace
}  // namespace orbel::testing
