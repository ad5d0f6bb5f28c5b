// The play-list state of the process's background music: which files, in
// which order, and where the list stands. One process-wide record,
// MusicSet, that the play list (music_play_list.h) advances track by track.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orbel {

struct TMyMusicSet {
  // The files to play (full paths), a copy of the music list; none until
  // the first SetupPlayList.
  std::unique_ptr<std::vector<std::string>> List;
  bool RandomOrder = false;
  // List order: start again after the last track. Random order: never stop.
  bool Loop = false;
  // The file chosen last; empty when there is nothing to play.
  std::string CurrentFile;
  // Its position in List; -1 when none.
  int32_t CurrentIndex = -1;
  // Random order only: picks made since the setup, minus one; -1 after the
  // setup and after the end.
  int32_t PlayedCount = -1;
};

// The process's play list.
extern TMyMusicSet MusicSet;

}  // namespace orbel
