// The process's music: the play list over MusicSet, the settings record,
// the real file system and the real players.
#include "music/show_music.h"

#include "components/application.h"
#include "music/media_player.h"
#include "music/mpeg_player.h"
#include "music/music_play_list.h"

namespace orbel {
namespace {

class ProcessPlayers final : public MusicPlayers {
 public:
  std::unique_ptr<Mp3PlayerControl> NewMp3Player() override {
    return std::make_unique<TMPEGPlayer>();
  }
  std::unique_ptr<MediaPlayerControl> NewMediaPlayer() override {
    return std::make_unique<TMediaPlayer>(platform::CreateSystemMediaDevice(Application().Pump()));
  }
};

}  // namespace

TMyMusicSet MusicSet;

MusicPlayers& ProcessMusicPlayers() {
  static ProcessPlayers players;
  return players;
}

TShowMusic& ProcessMusic() {
  // Never destroyed: the players live until the process ends, and the
  // MPEG library may still be playing on its own thread then.
  static TMusicPlayList& music = *new TMusicPlayList(MusicSet, ProcessMusicPlayers(),
                                                     platform::SystemFileSystem(), SaverSetting);
  return music;
}

}  // namespace orbel
