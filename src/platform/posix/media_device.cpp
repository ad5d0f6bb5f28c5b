// The Linux build has no media control interface: files other than MP3
// have no player there, and the play list treats them as files that cannot
// be played (the music stops at them).
#include "platform/media_device.h"

namespace orbel::platform {

std::unique_ptr<MediaDevice> CreateSystemMediaDevice() { return nullptr; }

}  // namespace orbel::platform
