// The library's one player: the state behind the 19 functions of
// mpegdll.h. Calls come from the caller's thread; the stream is decoded and
// played on a thread of the player's own, one run per Play or Restart.
//
//   closed --Open--> stopped --Play/Restart--> playing <--Pause--> paused
//   playing --end of stream--> ended (the caller's flag set) --Restart--> playing
//   playing/paused --Stop--> stopped;  any --Close--> closed
//
// Thread rules: the run's thread alone uses the frame reader, the decoder
// and the output while it runs; every call that touches them first ends
// the run (Stop, Restart, Close, Open) or waits for its natural end. The
// caller sees the run only through atomics: the mode, the pause and stop
// requests, the frames heard. The end flag is written once, by the run's
// thread, after the output has finished (a WAV file is complete when the
// flag is seen).
//
// Gapless playback: when the encoder recorded its start delay and end
// padding (LAME's information frame), exactly the encoded samples are
// played, as mpg123 does; the information frame itself is never decoded.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "mpegaudio/backend.h"
#include "mpegaudio/frame_reader.h"
#include "mpegaudio/mpegdll.h"
#include "mpegaudio/sources.h"

namespace mpegaudio {

class Player {
 public:
  int32_t Init();
  void Deinit();
  void Open(const char* fileName, int32_t mode, const StreamCallbacks& callbacks);
  void Pause(int32_t flag);
  void Restart();
  void Stop();
  void SetPriority(int32_t priority);
  void SetOutputDevice(int32_t device, const char* outFileName);
  int32_t Play(int32_t startMs, int32_t endMs, uint8_t* endReached);
  void Close();
  int32_t GetFrequency();
  int32_t GetBitrate();
  int32_t GetLayer();
  int32_t GetPlayerMode() const { return mode_.load(); }
  int32_t GetCurrentPos();
  int32_t GetLength();
  void ResetPlayerMode();
  void Seek(int32_t positionMs);

  // The error of the last call; every call but LastError clears it first.
  int32_t LastError() const { return error_.load(); }
  void ClearError() { error_.store(mpegdll::kNoError); }

 private:
  void Fail(int32_t code) { error_.store(code); }
  bool IsOpen() const { return source_ != nullptr; }
  // Ends the run: asks it to stop when stop is set, then waits for it.
  void EndRun(bool stop);
  // Starts a run from startMs_, rewinding the stream when a run has read
  // it; false (with the error set) when it cannot.
  bool StartRun();
  void Run();
  // Writes the part of pcm inside the run's window; false when the output
  // fails or the run is asked to stop. windowDone_ tells that the window's
  // end has been written.
  bool Emit(const std::vector<int16_t>& pcm);

  // The open stream.
  std::unique_ptr<ByteSource> source_;
  std::unique_ptr<FrameReader> reader_;
  FrameHeader format_;
  SampleWindow window_;
  std::optional<int64_t> infoFrameAt_;  // offset of the information frame, never decoded
  bool readerUsed_ = false;             // a run has read the stream
  int32_t lengthMs_ = 0;

  // Settings of the next run.
  int32_t device_ = mpegdll::kWaveMapper;
  std::string outFileName_;
  int32_t startMs_ = 0, endMs_ = 0;
  uint8_t* endReached_ = nullptr;

  // The run.
  std::thread thread_;
  std::unique_ptr<FrameDecoder> decoder_;
  std::unique_ptr<SoundOutput> output_;
  int64_t decodedFrames_ = 0;     // sample frames the decoder gave (or skipped frames stand for)
  int64_t runFrom_ = 0;           // first decoded frame of the run's window (StartPos)
  std::optional<int64_t> runTo_;  // and its end (EndPos or the stream's)
  bool windowDone_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> pauseWanted_{false};
  std::atomic<int64_t> heardFrames_{0};
  std::atomic<int32_t> priority_{0};
  std::mutex wakeLock_;
  std::condition_variable wake_;

  std::atomic<int32_t> mode_{mpegdll::kModeClosed};
  std::atomic<int32_t> error_{mpegdll::kNoError};
};

}  // namespace mpegaudio
