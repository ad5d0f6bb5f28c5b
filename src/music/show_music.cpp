// The process's music behind TShowMusic.
//
// FIXME: the music play list and its players (MPEG audio player, media
// player) are not built yet; until they are, ProcessMusic() is this silent
// stand-in, which keeps the player choice it is given and plays nothing.
// Replace it with the play list when the music subsystem lands.
#include "music/show_music.h"

namespace orbel {
namespace {

class TSilentMusic final : public TShowMusic {
 public:
  void SetUseMediaPlayerForMp3(bool on) override { useMediaPlayerForMp3_ = on; }
  bool UseMediaPlayerForMp3() const override { return useMediaPlayerForMp3_; }
  void StartMusic() override {}
  void ClearPlayList() override {}
  void StopMusic() override {}

 private:
  bool useMediaPlayerForMp3_ = false;
};

}  // namespace

TShowMusic& ProcessMusic() {
  static TSilentMusic music;
  return music;
}

}  // namespace orbel
