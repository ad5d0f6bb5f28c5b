// The background music as the slide show drives it: the four calls the show
// runner and its windows make on the music play list. The runner hands over
// the player choice for MP3 files when it applies its settings; the
// full-screen window starts the music when it is shown and, when it closes,
// empties the play list before it stops the players (so an end-of-track
// notice that arrives in between finds nothing more to play).
//
// The windows reach the music only through this interface, so the play list
// and its players can land behind it without touching them.
#pragma once

namespace orbel {

class TShowMusic {
 public:
  virtual ~TShowMusic() = default;
  // On: MP3 files go to the media player like every other file, instead of
  // the MPEG audio player (the setting MediaPlayerMp3). Set before any music
  // starts.
  virtual void SetUseMediaPlayerForMp3(bool on) = 0;
  virtual bool UseMediaPlayerForMp3() const = 0;
  // Starts the music list as the settings say (PlayMusic, RandomMusic,
  // LoopMusic, Music).
  virtual void StartMusic() = 0;
  // Empties the play list and resets its position.
  virtual void ClearPlayList() = 0;
  // Stops whatever plays; the list is left as it is.
  virtual void StopMusic() = 0;
};

// The process's music.
TShowMusic& ProcessMusic();

}  // namespace orbel
