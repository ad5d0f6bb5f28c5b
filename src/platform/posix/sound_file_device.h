// The media device of the Linux build: sound files decoded with libsndfile
// (WAV, AIFF, FLAC, Ogg Vorbis, Opus, ... whatever the library reads) and
// played through a sound output on a playing thread of the device's own.
//
// Thread rules: every call comes from the user-interface thread. The
// playing thread alone reads the open file and writes the output while a
// run lasts; every call that touches the file first ends the run (Stop,
// Close, Open, Play) by setting the stop flag and joining the thread, which
// is prompt because the thread writes the output in pieces of a few tens
// of milliseconds and checks the flag between them. A run that reaches the
// end of the file, and only such a run, posts the completion to the
// user-interface thread; the posted call carries the run's number, and
// every call that ends or replaces a run moves the number on, so a
// completion that was already posted when the run was stopped finds a
// different number there and does nothing. The posted call holds the
// device only weakly, so it is harmless after the device is gone.
#pragma once

#include <functional>
#include <memory>

#include "mpegaudio/backend.h"
#include "platform/media_device.h"
#include "platform/message_pump.h"

namespace orbel::platform {

// Makes the output of one play (null when there is none).
using SoundOutputMaker = std::function<std::unique_ptr<mpegaudio::SoundOutput>()>;

// The device, posting its completions to pump, which must outlive every
// play of the device.
std::unique_ptr<MediaDevice> MakeSoundFileDevice(MessagePump& pump, SoundOutputMaker makeOutput);

}  // namespace orbel::platform
