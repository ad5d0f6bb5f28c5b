// A show's music that plays nothing and keeps the player choice it is
// given: for tests that run a show and do not listen to it.
#pragma once

#include "music/show_music.h"

namespace orbel::testing {

class SilentMusic final : public TShowMusic {
 public:
  void SetUseMediaPlayerForMp3(bool on) override { mp3ToMediaPlayer = on; }
  bool UseMediaPlayerForMp3() const override { return mp3ToMediaPlayer; }
  void StartMusic() override {}
  void ClearPlayList() override {}
  void StopMusic() override {}

  bool mp3ToMediaPlayer = false;
};

}  // namespace orbel::testing
