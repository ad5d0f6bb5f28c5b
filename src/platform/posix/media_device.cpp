// The Linux media device: sound files through libsndfile, played on the
// system's default sound output through libout123, as the MPEG audio
// library plays MP3 files.
#include "platform/media_device.h"

#include "platform/posix/sound_file_device.h"

namespace orbel::platform {

std::unique_ptr<MediaDevice> CreateSystemMediaDevice(MessagePump& pump) {
  return MakeSoundFileDevice(pump, mpegaudio::MakeDeviceOutput);
}

}  // namespace orbel::platform
