// A fake pair of players for the play list: every call is logged in order
// ("mp3 Open", "media FileName C:\a.wav", ...), a play is logged as
// "play mp3 FILE" / "play media FILE", and the test ends a track by calling
// EndTrack, as the players' notifications would. Like the real ones, the
// MP3 player reports mode 3 only while playing, and stopping the media
// player during a play ends its play command with a notification.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "music/music_players.h"

namespace orbel::testing {

struct PlayerLog {
  std::vector<std::string> calls;
  // Plays only, in order.
  std::vector<std::string> plays;
  int mp3Made = 0, mediaMade = 0;
  bool libraryMissing = false;
  bool mediaCannotOpen = false;
  // Which player plays now ("mp3", "media" or "").
  std::string nowPlaying;
  TNotifyEvent mp3End, mediaEnd;
  // Set by CreateMp3Player.
  int32_t timerFreq = -1;
  bool useTimer = false, autoPlay = true;
  TOutputDevice device = TOutputDevice::pcmfile;
  TPlayPriority priority = TPlayPriority::Idle;

  // The track that plays ends: the player that plays it notifies.
  void EndTrack() {
    const std::string who = nowPlaying;
    nowPlaying.clear();
    if (who == "mp3" && mp3End) mp3End(nullptr);
    if (who == "media" && mediaEnd) mediaEnd(nullptr);
  }
};

class FakeMp3Player final : public Mp3PlayerControl {
 public:
  explicit FakeMp3Player(PlayerLog& log) : log_(log) {}
  void SetSeekable(bool) override {}
  void SetFromStream(bool) override {}
  void SetPlayerPriority(TPlayPriority p) override { log_.priority = p; }
  void SetUseTimer(bool on) override { log_.useTimer = on; }
  void SetTimerFreq(int32_t ms) override { log_.timerFreq = ms; }
  void SetAutoPlay(bool on) override { log_.autoPlay = on; }
  void SetOutputDevice(TOutputDevice d) override { log_.device = d; }
  void SetStartPos(int32_t) override {}
  void SetEndPos(int32_t) override {}
  void SetPathToDLL(const std::string&) override {}
  void SetOnPlayEnd(TNotifyEvent h) override { log_.mp3End = std::move(h); }
  void LoadDecoder() override {
    log_.calls.push_back("mp3 LoadDecoder");
    if (log_.libraryMissing) throw std::runtime_error("Can't load MPEG library");
    loaded_ = true;
  }
  void SetStreamName(const std::string& name) override {
    log_.calls.push_back("mp3 StreamName " + name);
    name_ = name;
  }
  void Open() override {
    log_.calls.push_back("mp3 Open");
    if (!loaded_) throw std::runtime_error("MPEG library not loaded");
  }
  void Play() override {
    log_.calls.push_back("mp3 Play");
    log_.plays.push_back("play mp3 " + name_);
    log_.nowPlaying = "mp3";
  }
  void Stop() override {
    log_.calls.push_back("mp3 Stop");
    if (log_.nowPlaying == "mp3") log_.nowPlaying.clear();
  }
  void Close() override { log_.calls.push_back("mp3 Close"); }
  int32_t GetPlayerMode() override { return log_.nowPlaying == "mp3" ? 3 : 4; }

 private:
  PlayerLog& log_;
  std::string name_;
  bool loaded_ = false;
};

class FakeMediaPlayer final : public MediaPlayerControl {
 public:
  explicit FakeMediaPlayer(PlayerLog& log) : log_(log) {}
  void SetOnNotify(TNotifyEvent h) override { log_.mediaEnd = std::move(h); }
  void Close() override { log_.calls.push_back("media Close"); }
  void SetFileName(const std::string& name) override {
    log_.calls.push_back("media FileName " + name);
    name_ = name;
  }
  void Open() override {
    log_.calls.push_back("media Open");
    if (log_.mediaCannotOpen) throw std::runtime_error("cannot open");
  }
  void Play() override {
    log_.calls.push_back("media Play");
    log_.plays.push_back("play media " + name_);
    log_.nowPlaying = "media";
  }
  bool IsPlaying() override { return log_.nowPlaying == "media"; }
  void Stop() override {
    log_.calls.push_back("media Stop");
    // The aborted play command notifies too.
    if (log_.nowPlaying == "media") log_.EndTrack();
  }

 private:
  PlayerLog& log_;
  std::string name_;
};

class FakePlayers final : public MusicPlayers {
 public:
  PlayerLog log;
  std::unique_ptr<Mp3PlayerControl> NewMp3Player() override {
    ++log.mp3Made;
    return std::make_unique<FakeMp3Player>(log);
  }
  std::unique_ptr<MediaPlayerControl> NewMediaPlayer() override {
    ++log.mediaMade;
    return std::make_unique<FakeMediaPlayer>(log);
  }
};

}  // namespace orbel::testing
