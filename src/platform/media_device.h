// The system's media player: one file at a time, opened on the device the
// system chooses for it (on Windows the media control interface: waveaudio
// for .wav, mpegvideo for .mp3, and so on; on Linux libsndfile's formats
// through libout123), played with a notification when the play command
// completes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/result.h"
#include "platform/message_pump.h"

namespace orbel::platform {

class MediaDevice {
 public:
  virtual ~MediaDevice() = default;
  // Opens file, closing what was open.
  virtual Result<void> Open(const std::string& file) = 0;
  // Plays the open file from its start. completed runs on the
  // user-interface thread, from its message processing, when the file has
  // played to its end; not when it is stopped, closed or fails.
  virtual Result<void> Play(std::function<void()> completed) = 0;
  virtual bool IsPlaying() = 0;
  virtual Result<void> Stop() = 0;
  // Closes the open file, if any; a pending completion is dropped.
  virtual void Close() = 0;
};

// The system's media player, made on the user-interface thread, whose
// message processing pump is; null where the system has none. A device
// that posts its completions (Linux) posts them to pump, which must
// outlive its plays; Windows delivers them to a window of that thread.
std::unique_ptr<MediaDevice> CreateSystemMediaDevice(MessagePump& pump);

}  // namespace orbel::platform
