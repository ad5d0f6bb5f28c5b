// The Linux build has no media control interface: files other than MP3
// have no player there, and the play list treats them as files that cannot
// be played (the music stops at them).
//
// FIXME: a media device for the Linux front end (wave files at least, for
// example through libout123) when that front end plays music.
#include "platform/media_device.h"

namespace orbel::platform {

std::unique_ptr<MediaDevice> CreateSystemMediaDevice() { return nullptr; }

}  // namespace orbel::platform
