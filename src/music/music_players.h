// The two players of the background music, as the play list drives them:
// the MPEG audio player (TMPEGPlayer) for MP3 files and the media player
// (the system's media control interface) for every other file. The play
// list reaches them only through these interfaces and a factory, so its
// rules are tested with a fake pair and the real players stay apart.
//
// Both may throw on any call (TMPEGError, TMediaPlayerError); the play list
// drops every exception at its own level.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orbel {

enum class TPlayPriority : uint8_t {
  Idle,
  Lowest,
  BelowNormal,
  Normal,
  AboveNormal,
  Highest,
  TimeCritical
};
enum class TOutputDevice : uint8_t { wavemapper, pcmfile };

// The notify event of a component: the handler gets the sender.
using TNotifyEvent = std::function<void(void* sender)>;

// What the play list does with an MPEG audio player.
class Mp3PlayerControl {
 public:
  virtual ~Mp3PlayerControl() = default;

  virtual void SetSeekable(bool on) = 0;
  virtual void SetFromStream(bool on) = 0;
  virtual void SetPlayerPriority(TPlayPriority priority) = 0;
  virtual void SetUseTimer(bool on) = 0;
  virtual void SetTimerFreq(int32_t ms) = 0;
  virtual void SetAutoPlay(bool on) = 0;
  virtual void SetOutputDevice(TOutputDevice device) = 0;
  virtual void SetStartPos(int32_t pos) = 0;
  virtual void SetEndPos(int32_t pos) = 0;
  virtual void SetPathToDLL(const std::string& folder) = 0;
  virtual void SetOnPlayEnd(TNotifyEvent handler) = 0;

  virtual void LoadDecoder() = 0;
  // Writing the stream name closes a stream that is still open.
  virtual void SetStreamName(const std::string& name) = 0;
  virtual void Open() = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Close() = 0;
  // The library's player mode; 3 while playing.
  virtual int32_t GetPlayerMode() = 0;
};

// The library's player mode in which the play list stops and closes the
// MPEG player.
constexpr int32_t kMp3PlayerModePlaying = 3;

// What the play list does with the media player.
class MediaPlayerControl {
 public:
  virtual ~MediaPlayerControl() = default;

  // Runs when the play command completes: the file has played to its end.
  virtual void SetOnNotify(TNotifyEvent handler) = 0;
  virtual void Close() = 0;
  virtual void SetFileName(const std::string& name) = 0;
  // Opens FileName; the system chooses the device from the file.
  virtual void Open() = 0;
  // Starts playing and asks for a notification when the play completes.
  virtual void Play() = 0;
  virtual bool IsPlaying() = 0;
  virtual void Stop() = 0;
};

// Makes the players, each on first use.
class MusicPlayers {
 public:
  virtual ~MusicPlayers() = default;
  virtual std::unique_ptr<Mp3PlayerControl> NewMp3Player() = 0;
  virtual std::unique_ptr<MediaPlayerControl> NewMediaPlayer() = 0;
};

// The process's: TMPEGPlayer over the system's library loading, and the
// system's media player.
MusicPlayers& ProcessMusicPlayers();

}  // namespace orbel
