// The media device of the Linux build: sound files decoded with libsndfile
// (WAV, AIFF, FLAC, Ogg Vorbis, Opus, ... whatever the library reads) and
// played through a sound output on a playing thread of the device's own.
//
// Thread rules: every call comes from the user-interface thread. Each play
// is a run with a file handle, an output and a thread of its own, and the
// thread touches nothing else; it also starts the output, which without a
// sound server can take seconds (Play itself returns at once, and an
// output that does not start ends the play without completion). A call that ends a play (Stop, Close, Open,
// Play again) raises the run's stop flag and returns at once, without
// waiting for an output call that may block for a while (a sound server
// that is starting the stream): the run writes nothing more, drops what is
// queued and ends on its own, and the device joins its thread later. A run
// posts the completion to the user-interface thread only when it reached
// the end, and only while its stop flag is down (the flag is raised, and
// the completion posted, under one lock), so once a call that ends a play
// has returned nothing more is posted. A completion posted just before
// carries an older play number than the device then holds and does
// nothing; it holds the device only weakly, so it is harmless after the
// device is gone.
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
