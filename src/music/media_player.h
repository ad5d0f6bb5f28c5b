// TMediaPlayer: the play list's media player, over the system's media
// device (platform/media_device.h). It keeps the file name to open and
// raises TMediaPlayerError where the device reports a failure, as a
// component would; OnNotify runs when a play completes.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "music/music_players.h"
#include "platform/media_device.h"

namespace orbel {

class TMediaPlayerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TMediaPlayer final : public MediaPlayerControl {
 public:
  // device may be null (a system without a media player): every Open then
  // fails.
  explicit TMediaPlayer(std::unique_ptr<platform::MediaDevice> device);

  void SetOnNotify(TNotifyEvent handler) override { onNotify_ = std::move(handler); }
  void Close() override;
  void SetFileName(const std::string& name) override { fileName_ = name; }
  void Open() override;
  void Play() override;
  bool IsPlaying() override;
  void Stop() override;

 private:
  std::unique_ptr<platform::MediaDevice> device_;
  std::string fileName_;
  TNotifyEvent onNotify_;
};

}  // namespace orbel
