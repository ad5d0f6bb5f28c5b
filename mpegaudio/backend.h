// What the player engine needs from the system: a decoder of Layer III
// frames to 16-bit PCM, a sound output, and the priority of its thread.
// win32/ implements them with the audio codec manager and waveOut, posix/
// with libmpg123 and libout123; the WAV file output is the same everywhere.
//
// A decoder and an output are used by one thread at a time (the engine's
// playing thread), so neither needs a lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "mpegaudio/frame_parser.h"

namespace mpegaudio {

class FrameDecoder {
 public:
  virtual ~FrameDecoder() = default;
  // Decodes one whole frame (header included) and appends what the decoder
  // gives to pcm, interleaved. The output may lag the input by some frames;
  // Flush gives the rest at the end. False when the decoder broke down.
  virtual bool Decode(std::span<const uint8_t> frame, std::vector<int16_t>& pcm) = 0;
  virtual bool Flush(std::vector<int16_t>& pcm) = 0;
};

// A decoder for frames of format, or null when there is none.
std::unique_ptr<FrameDecoder> MakeFrameDecoder(const FrameHeader& format);
// Whether this system can decode Layer III at all (init's check).
bool DecoderAvailable();

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Prepares for interleaved 16-bit samples; false when the output cannot
  // be used. stop, when it becomes true, cuts any wait short.
  virtual bool Start(int32_t sampleRate, int32_t channels, const std::atomic<bool>& stop) = 0;
  // Plays (or writes) the samples; may wait while the output is full.
  // False on failure, or when stop ended the wait.
  virtual bool Write(std::span<const int16_t> samples) = 0;
  // Waits until everything written has been heard (or stop is set).
  virtual bool Drain() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // Drops what is queued and ends the output (also after a failure).
  virtual void Finish() = 0;
  // Sample frames heard (or written) since Start.
  virtual int64_t PlayedFrames() = 0;
};

// The system's default sound output.
std::unique_ptr<SoundOutput> MakeDeviceOutput();
// 16-bit PCM to a WAV file at name.
std::unique_ptr<SoundOutput> MakeWavFileOutput(const char* name);

// Applies a priority on the -15 (idle) .. 15 (time critical) scale to the
// calling thread, as far as the system allows.
void ApplyThreadPriority(int32_t priority);

}  // namespace mpegaudio
