#include "music/music_play_list.h"

#include <algorithm>
#include <cctype>

#include "base/random.h"

namespace orbel {
namespace {

// The extension of a Windows or POSIX path, dot included, in upper case;
// empty when the file name has none.
std::string UpperExtension(const std::string& path) {
  const size_t slash = path.find_last_of("\\/:");
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return ext;
}

}  // namespace

TMusicPlayList::TMusicPlayList(TMyMusicSet& set, MusicPlayers& players,
                               const platform::FileSystem& files, const TSaverSetting& settings)
    : set_(set), players_(players), files_(files), settings_(settings), reseed_(Randomize) {}

// The players may still hold this object in their notification handlers;
// they go first.
TMusicPlayList::~TMusicPlayList() {
  mp3Player_.reset();
  mediaPlayer_.reset();
}

void TMusicPlayList::StartMusic() {
  if (!settings_.PlayMusic || settings_.Music.empty()) return;
  StopMusic();
  SetupPlayList(settings_.Music, settings_.RandomMusic, settings_.LoopMusic);
  PlayNextTrack();
}

void TMusicPlayList::SetupPlayList(const std::vector<std::string>& files, bool randomOrder,
                                   bool loop) {
  if (!set_.List) set_.List = std::make_unique<std::vector<std::string>>();
  *set_.List = files;
  set_.RandomOrder = randomOrder;
  set_.Loop = loop;
  reseed_();
  set_.CurrentFile.clear();
  set_.CurrentIndex = -1;
  set_.PlayedCount = -1;
}

void TMusicPlayList::ClearPlayList() {
  if (set_.List) set_.List->clear();
  set_.CurrentFile.clear();
  set_.CurrentIndex = -1;
  set_.PlayedCount = -1;
}

void TMusicPlayList::NextTrack() {
  set_.CurrentFile.clear();
  if (!set_.List || set_.List->empty()) return;
  // A list longer than the index can count plays its first 2^31-1 entries.
  const int32_t n = static_cast<int32_t>(std::min<size_t>(set_.List->size(), INT32_MAX));
  if (set_.RandomOrder) {
    ++set_.PlayedCount;
    // Without Loop, exactly n picks follow a setup (repeats allowed).
    set_.CurrentIndex = (set_.Loop || set_.PlayedCount < n) ? Random(n) : -1;
  } else if (set_.CurrentIndex == -1) {
    set_.CurrentIndex = 0;
  } else if (++set_.CurrentIndex >= n) {
    set_.CurrentIndex = set_.Loop ? 0 : -1;
  }
  if (set_.CurrentIndex == -1) {
    set_.CurrentFile.clear();
    set_.PlayedCount = -1;
  } else {
    set_.CurrentFile = (*set_.List)[static_cast<size_t>(set_.CurrentIndex)];
  }
}

void TMusicPlayList::PlayNextTrack() {
  NextTrack();
  // A missing file (an empty name included) plays nothing, so no end
  // notification comes: the music stops here for good.
  if (set_.CurrentFile.empty() || !files_.FileExists(set_.CurrentFile)) return;
  // A copy: the player may call back into the list before the call returns.
  const std::string file = set_.CurrentFile;
  try {
    if (UpperExtension(file) == ".MP3" && !useMediaPlayerForMp3_)
      PlayMp3(file);
    else
      PlayWithMediaPlayer(file);
  } catch (...) {
  }
}

void TMusicPlayList::StopMusic() {
  try {
    StopMp3();
    StopMediaPlayer();
  } catch (...) {
  }
  set_.CurrentFile.clear();
}

void TMusicPlayList::CreateMp3Player() {
  mp3Player_ = players_.NewMp3Player();
  Mp3PlayerControl& p = *mp3Player_;
  p.SetSeekable(false);
  p.SetFromStream(false);
  p.SetPlayerPriority(TPlayPriority::Normal);
  p.SetUseTimer(true);
  // The end of a track is noticed within one second.
  p.SetTimerFreq(1000);
  p.SetAutoPlay(false);
  p.SetOutputDevice(TOutputDevice::wavemapper);
  p.SetStartPos(0);
  p.SetEndPos(0);
  // Empty: the library is found by its plain name, by the system's search.
  p.SetPathToDLL("");
  p.SetOnPlayEnd([this](void*) { PlayNextTrack(); });
}

void TMusicPlayList::PlayMp3(const std::string& fileName) {
  try {
    if (!mp3Player_) {
      CreateMp3Player();
      // Once per process: a library that does not load leaves the player
      // without it, and every later MP3 file fails at Open.
      mp3Player_->LoadDecoder();
    }
    mp3Player_->SetStreamName(fileName);
    mp3Player_->Open();
    mp3Player_->Play();
  } catch (...) {
  }
}

void TMusicPlayList::StopMp3() {
  try {
    if (mp3Player_ && mp3Player_->GetPlayerMode() == kMp3PlayerModePlaying) {
      mp3Player_->Stop();
      mp3Player_->Close();
    }
  } catch (...) {
  }
}

void TMusicPlayList::CreateMediaPlayer() {
  mediaPlayer_ = players_.NewMediaPlayer();
  mediaPlayer_->SetOnNotify([this](void*) { PlayNextTrack(); });
}

void TMusicPlayList::PlayWithMediaPlayer(const std::string& fileName) {
  try {
    if (!mediaPlayer_) CreateMediaPlayer();
    mediaPlayer_->Close();
    mediaPlayer_->SetFileName(fileName);
    mediaPlayer_->Open();
    mediaPlayer_->Play();
  } catch (...) {
  }
}

void TMusicPlayList::StopMediaPlayer() {
  try {
    if (mediaPlayer_ && mediaPlayer_->IsPlaying()) {
      mediaPlayer_->Stop();
      mediaPlayer_->Close();
    }
  } catch (...) {
  }
}

}  // namespace orbel
