// The background music's play list: plays the files of the music list one
// after the other, in list order or at random, once through or in a loop,
// MP3 files through the MPEG audio player and every other file (or every
// file, with MediaPlayerMp3) through the media player.
//
//   StartMusic -> StopMusic, SetupPlayList, PlayNextTrack
//   end of a track (either player's notification) -> PlayNextTrack
//   PlayNextTrack -> NextTrack, then plays CurrentFile when it exists
//
// A file that is missing, or a player that cannot play it, ends the music
// there: nothing plays, so no end notification comes. Nothing here raises;
// every player call is made under a handler that drops its exceptions.
// The players are made on the first file for each and kept; when nothing
// plays, none is made.
//
// Closing the show calls ClearPlayList before StopMusic: stopping a player
// can end its play command with a notification, and the PlayNextTrack that
// follows must find an empty list.
//
// Everything runs on the user-interface thread: the calls of the show
// window and the players' notifications (timer ticks, window messages).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "music/music_players.h"
#include "music/music_set.h"
#include "music/show_music.h"
#include "platform/file_system.h"
#include "settings/saver_setting.h"

namespace orbel {

class TMusicPlayList final : public TShowMusic {
 public:
  // Each must outlive the play list. settings gives PlayMusic, RandomMusic,
  // LoopMusic and the music list; files answers whether a track exists.
  TMusicPlayList(TMyMusicSet& set, MusicPlayers& players, const platform::FileSystem& files,
                 const TSaverSetting& settings);
  ~TMusicPlayList() override;

  void SetUseMediaPlayerForMp3(bool on) override { useMediaPlayerForMp3_ = on; }
  bool UseMediaPlayerForMp3() const override { return useMediaPlayerForMp3_; }
  void StartMusic() override;
  void ClearPlayList() override;
  void StopMusic() override;

  void SetupPlayList(const std::vector<std::string>& files, bool randomOrder, bool loop);
  void NextTrack();
  void PlayNextTrack();

  // The generator is re-seeded by every SetupPlayList; the clock by default.
  // Tests seed it with a fixed value instead, to replay the random order.
  void SetReseed(std::function<void()> reseed) { reseed_ = std::move(reseed); }

  // The players once made (none before their first file).
  Mp3PlayerControl* Mp3Player() const { return mp3Player_.get(); }
  MediaPlayerControl* MediaPlayer() const { return mediaPlayer_.get(); }

 private:
  void CreateMp3Player();
  void PlayMp3(const std::string& fileName);
  void StopMp3();
  void CreateMediaPlayer();
  void PlayWithMediaPlayer(const std::string& fileName);
  void StopMediaPlayer();

  TMyMusicSet& set_;
  MusicPlayers& players_;
  const platform::FileSystem& files_;
  const TSaverSetting& settings_;
  std::function<void()> reseed_;
  bool useMediaPlayerForMp3_ = false;
  std::unique_ptr<Mp3PlayerControl> mp3Player_;
  std::unique_ptr<MediaPlayerControl> mediaPlayer_;
};

}  // namespace orbel
