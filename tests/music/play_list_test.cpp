// The play list's rules, driven through the show's calls with a fake
// player pair, a folder tree in memory and a seeded generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/random.h"
#include "fake_players.h"
#include "music/music_play_list.h"
#include "support/memory_file_system.h"

namespace orbel::testing {
namespace {

constexpr uint32_t kSeed = 20261213;

struct PlayListFixture {
  MemoryFileSystem files;
  TSaverSetting settings;
  TMyMusicSet set;
  FakePlayers players;
  TMusicPlayList list{set, players, files, settings};

  PlayListFixture() {
    list.SetReseed([] { ProcessRandom::Seed(kSeed); });
  }
  void AddMusic(const std::vector<std::string>& names) {
    for (const std::string& n : names) {
      files.AddFile(n, "sound");
      settings.Music.push_back(n);
    }
  }
  // StartMusic, then `ends` ends of track; every play in order.
  std::vector<std::string> Run(int ends) {
    list.StartMusic();
    for (int i = 0; i < ends; ++i) players.log.EndTrack();
    return players.log.plays;
  }
};

// The first n picks of Random(count) after the play list's seed.
std::vector<int32_t> SeededPicks(int32_t count, int n) {
  ProcessRandom::Seed(kSeed);
  std::vector<int32_t> picks;
  for (int i = 0; i < n; ++i) picks.push_back(Random(count));
  return picks;
}

const std::vector<std::string> kThree = {"C:\\Music\\1.mp3", "C:\\Music\\2.mp3",
                                         "C:\\Music\\3.mp3"};

std::vector<std::string> Plays(const std::vector<std::string>& files,
                               const std::vector<int32_t>& indices, bool mediaForMp3 = false) {
  std::vector<std::string> plays;
  for (int32_t i : indices) {
    const std::string& f = files[static_cast<size_t>(i)];
    const bool mp3 = !mediaForMp3 && (f.ends_with(".mp3") || f.ends_with(".Mp3"));
    plays.push_back((mp3 ? "play mp3 " : "play media ") + f);
  }
  return plays;
}

// The play list's rules as the show drives them: StartMusic, then `ends`
// ends of track (each notified by the player that played it), or the
// show's close right after the start.
TEST(PlayList, OrdersLoopsPlayersAndTheClose) {
  const std::vector<std::string> mixed = {"C:\\M\\a.mp3", "C:\\M\\b.WAV", "C:\\M\\c.Mp3",
                                          "C:\\M.mp3\\d", "C:\\M\\e.mid"};
  const std::vector<std::string> waves = {"C:\\M\\a.wav", "C:\\M\\b.wav"};
  struct Case {
    const char* name;
    std::vector<std::string> files;
    bool playMusic, random, loop, mediaForMp3;
    int ends;
    bool closeAfterStart;
    // Indices of the files played; for random rows, the number of seeded
    // picks instead.
    std::vector<int32_t> played;
    int seededPicks;
    int mp3Made, mediaMade;
  };
  const Case cases[] = {
      {.name = "list order, loop: 1 2 3 1 2 3 ... without end",
       .files = kThree,
       .playMusic = true,
       .random = false,
       .loop = true,
       .mediaForMp3 = false,
       .ends = 7,
       .closeAfterStart = false,
       .played = {0, 1, 2, 0, 1, 2, 0, 1},
       .seededPicks = 0,
       .mp3Made = 1,
       .mediaMade = 0},
      {.name = "list order, once: 1 2 3, then silence",
       .files = kThree,
       .playMusic = true,
       .random = false,
       .loop = false,
       .mediaForMp3 = false,
       .ends = 6,
       .closeAfterStart = false,
       .played = {0, 1, 2},
       .seededPicks = 0,
       .mp3Made = 1,
       .mediaMade = 0},
      {.name = "random, once: exactly three picks, then silence",
       .files = kThree,
       .playMusic = true,
       .random = true,
       .loop = false,
       .mediaForMp3 = false,
       .ends = 6,
       .closeAfterStart = false,
       .played = {},
       .seededPicks = 3,
       .mp3Made = 1,
       .mediaMade = 0},
      {.name = "random, loop: picks without end",
       .files = kThree,
       .playMusic = true,
       .random = true,
       .loop = true,
       .mediaForMp3 = false,
       .ends = 20,
       .closeAfterStart = false,
       .played = {},
       .seededPicks = 21,
       .mp3Made = 1,
       .mediaMade = 0},
      {.name = "PlayMusic off: nothing plays, no player is made",
       .files = kThree,
       .playMusic = false,
       .random = false,
       .loop = true,
       .mediaForMp3 = false,
       .ends = 2,
       .closeAfterStart = false,
       .played = {},
       .seededPicks = 0,
       .mp3Made = 0,
       .mediaMade = 0},
      {.name = "an empty list: nothing plays, no player is made",
       .files = {},
       .playMusic = true,
       .random = false,
       .loop = true,
       .mediaForMp3 = false,
       .ends = 2,
       .closeAfterStart = false,
       .played = {},
       .seededPicks = 0,
       .mp3Made = 0,
       .mediaMade = 0},
      {.name = "the extension in upper case picks the player",
       .files = mixed,
       .playMusic = true,
       .random = false,
       .loop = false,
       .mediaForMp3 = false,
       .ends = 5,
       .closeAfterStart = false,
       .played = {0, 1, 2, 3, 4},
       .seededPicks = 0,
       .mp3Made = 1,
       .mediaMade = 1},
      {.name = "MediaPlayerMp3: every file to the media player",
       .files = mixed,
       .playMusic = true,
       .random = false,
       .loop = false,
       .mediaForMp3 = true,
       .ends = 5,
       .closeAfterStart = false,
       .played = {0, 1, 2, 3, 4},
       .seededPicks = 0,
       .mp3Made = 0,
       .mediaMade = 1},
      {.name = "closed while the media player plays: nothing after",
       .files = waves,
       .playMusic = true,
       .random = false,
       .loop = true,
       .mediaForMp3 = false,
       .ends = 0,
       .closeAfterStart = true,
       .played = {0},
       .seededPicks = 0,
       .mp3Made = 0,
       .mediaMade = 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayListFixture f;
    f.AddMusic(c.files);
    f.settings.PlayMusic = c.playMusic;
    f.settings.RandomMusic = c.random;
    f.settings.LoopMusic = c.loop;
    f.list.SetUseMediaPlayerForMp3(c.mediaForMp3);
    f.list.StartMusic();
    for (int i = 0; i < c.ends; ++i) f.players.log.EndTrack();
    if (c.closeAfterStart) {
      // The show's close: the list is emptied first; stopping the media
      // player then ends its play command with a notification.
      ASSERT_EQ(f.players.log.nowPlaying, "media");
      f.list.ClearPlayList();
      f.list.StopMusic();
      EXPECT_EQ(f.players.log.calls.back(), "media Close");
    }
    EXPECT_EQ(f.players.log.plays,
              Plays(c.files, c.random ? SeededPicks(3, c.seededPicks) : c.played, c.mediaForMp3));
    EXPECT_EQ(f.players.log.mp3Made, c.mp3Made);
    EXPECT_EQ(f.players.log.mediaMade, c.mediaMade);
    if (!c.loop || c.closeAfterStart) {
      // Over: nothing plays and the position is reset.
      EXPECT_EQ(f.players.log.nowPlaying, "");
      EXPECT_EQ(f.set.CurrentFile, "");
      if (c.ends > 0) {
        EXPECT_EQ(f.set.CurrentIndex, -1);
        EXPECT_EQ(f.set.PlayedCount, -1);
      }
    }
  }
}

// Random order repeats tracks, also right after each other: across seeds,
// some run of the looping list plays one file twice in a row, and some run
// of the single pass leaves a file out.
TEST(PlayList, RandomOrderRepeatsAndSkips) {
  bool repeatedInARow = false, leftOneOut = false;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    PlayListFixture f;
    f.list.SetReseed([seed] { ProcessRandom::Seed(seed); });
    f.AddMusic(kThree);
    f.settings.RandomMusic = true;
    f.settings.LoopMusic = false;
    const std::vector<std::string> plays = f.Run(5);
    ASSERT_EQ(plays.size(), 3u);
    for (size_t i = 1; i < plays.size(); ++i) repeatedInARow |= plays[i] == plays[i - 1];
    leftOneOut |= std::set<std::string>(plays.begin(), plays.end()).size() < 3;
  }
  EXPECT_TRUE(repeatedInARow);
  EXPECT_TRUE(leftOneOut);
}

TEST(PlayList, TheMpegPlayerIsMadeOnceAndPolledEverySecond) {
  PlayListFixture f;
  f.AddMusic(kThree);
  f.Run(2);
  const PlayerLog& log = f.players.log;
  EXPECT_EQ(log.mp3Made, 1);
  EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "mp3 LoadDecoder"), 1);
  EXPECT_EQ(log.timerFreq, 1000);
  EXPECT_TRUE(log.useTimer);
  EXPECT_FALSE(log.autoPlay);
  EXPECT_EQ(log.device, TOutputDevice::wavemapper);
  EXPECT_EQ(log.priority, TPlayPriority::Normal);
  // Each track: a new stream name (which closes the last), Open, Play.
  EXPECT_EQ(std::vector<std::string>(log.calls.end() - 3, log.calls.end()),
            (std::vector<std::string>{"mp3 StreamName " + kThree[2], "mp3 Open", "mp3 Play"}));
}

// The music stops for good where a track cannot play: a missing file, an
// MPEG library that does not load (tried once per process), a file the
// media player cannot open.
TEST(PlayList, StopsWhereATrackCannotPlay) {
  struct Case {
    const char* name;
    std::vector<std::string> onDisk;
    bool libraryMissing, mediaCannotOpen;
    std::vector<std::string> plays;
  };
  const std::vector<std::string> list = {"C:\\M\\a.wav", "C:\\M\\b.mp3", "C:\\M\\c.wav"};
  const Case cases[] = {
      {.name = "missing file",
       .onDisk = {list[0], list[2]},
       .libraryMissing = false,
       .mediaCannotOpen = false,
       .plays = {"play media " + list[0]}},
      {.name = "no MPEG library",
       .onDisk = list,
       .libraryMissing = true,
       .mediaCannotOpen = false,
       .plays = {"play media " + list[0]}},
      {.name = "media cannot open",
       .onDisk = list,
       .libraryMissing = false,
       .mediaCannotOpen = true,
       .plays = {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayListFixture f;
    for (const std::string& n : c.onDisk) f.files.AddFile(n, "sound");
    f.settings.Music = list;
    f.players.log.libraryMissing = c.libraryMissing;
    f.players.log.mediaCannotOpen = c.mediaCannotOpen;
    EXPECT_EQ(f.Run(3), c.plays);
    EXPECT_EQ(f.players.log.nowPlaying, "");
    // A second start tries the library no more.
    f.list.StartMusic();
    f.players.log.EndTrack();
    EXPECT_LE(std::count(f.players.log.calls.begin(), f.players.log.calls.end(), "mp3 LoadDecoder"),
              1);
  }
}

// The MPEG player is stopped and closed only while its mode is 3; a track
// that has ended is left alone. StopMusic keeps the list and its position.
TEST(PlayList, StopsTheMpegPlayerOnlyWhilePlaying) {
  PlayListFixture f;
  f.AddMusic(kThree);
  f.list.StartMusic();
  f.list.StopMusic();
  EXPECT_EQ(std::vector<std::string>(f.players.log.calls.end() - 2, f.players.log.calls.end()),
            (std::vector<std::string>{"mp3 Stop", "mp3 Close"}));
  EXPECT_EQ(f.set.CurrentIndex, 0);
  ASSERT_TRUE(f.set.List);
  EXPECT_EQ(f.set.List->size(), 3u);

  const size_t before = f.players.log.calls.size();
  f.list.StopMusic();  // mode is no longer 3
  EXPECT_EQ(f.players.log.calls.size(), before);
}

}  // namespace
}  // namespace orbel::testing
