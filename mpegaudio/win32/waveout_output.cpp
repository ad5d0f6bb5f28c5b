// The system's default sound output through waveOut (the wave mapper):
// four buffers of 100 ms each, filled and queued by the playing thread,
// which waits on the device's event for a buffer to come back. Pause and
// resume are waveOutPause and waveOutRestart, so queued sound stops at
// once; finishing resets the device, dropping what is queued.
#include <windows.h>
// The multimedia headers need the types of windows.h first.
#include <mmsystem.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "mpegaudio/backend.h"

namespace mpegaudio {
namespace {

constexpr int kBuffers = 4;
constexpr DWORD kWaitMs = 50;

class WaveOutOutput final : public SoundOutput {
 public:
  ~WaveOutOutput() override {
    Finish();
    if (event_) CloseHandle(event_);
  }

  bool Start(int32_t sampleRate, int32_t channels, const std::atomic<bool>& stop) override {
    Finish();
    stop_ = &stop;
    if (!event_) event_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!event_) return false;
    WAVEFORMATEX fmt{};
    fmt.wFormatTag = WAVE_FORMAT_PCM;
    fmt.nChannels = static_cast<WORD>(channels);
    fmt.nSamplesPerSec = static_cast<DWORD>(sampleRate);
    fmt.wBitsPerSample = 16;
    fmt.nBlockAlign = static_cast<WORD>(channels * 2);
    fmt.nAvgBytesPerSec = fmt.nSamplesPerSec * fmt.nBlockAlign;
    if (waveOutOpen(&wave_, WAVE_MAPPER, &fmt, reinterpret_cast<DWORD_PTR>(event_), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
      wave_ = nullptr;
      return false;
    }
    blockAlign_ = fmt.nBlockAlign;
    const size_t bytes = static_cast<size_t>(sampleRate / 10) * blockAlign_;
    for (Buffer& b : buffers_) {
      b.data.assign(bytes, 0);
      b.header = WAVEHDR{};
      b.queued = false;
    }
    current_ = 0;
    filled_ = 0;
    writtenFrames_ = 0;
    return true;
  }

  bool Write(std::span<const int16_t> samples) override {
    if (!wave_) return false;
    const uint8_t* src = reinterpret_cast<const uint8_t*>(samples.data());
    size_t left = samples.size() * 2;
    while (left > 0) {
      Buffer& b = buffers_[current_];
      if (filled_ == 0 && !WaitFree(b)) return false;
      const size_t n = std::min(left, b.data.size() - filled_);
      std::memcpy(b.data.data() + filled_, src, n);
      filled_ += n;
      src += n;
      left -= n;
      if (filled_ == b.data.size() && !Submit()) return false;
    }
    return true;
  }

  bool Drain() override {
    if (!wave_) return false;
    if (filled_ > 0 && !Submit()) return false;
    for (Buffer& b : buffers_)
      if (!WaitFree(b)) return false;
    // A buffer comes back when the system has taken it, which may be before
    // it is heard: wait for the position too (bounded, in case a device
    // never gets there), and for the ~100 ms it runs ahead of the sound,
    // before Finish resets the device.
    for (int i = 0; i < 40 && PlayedFrames() < writtenFrames_; ++i) {
      if (stop_->load()) return false;
      Sleep(kWaitMs);
    }
    Sleep(100);
    return !stop_->load();
  }

  void Pause() override {
    if (wave_) waveOutPause(wave_);
  }
  void Resume() override {
    if (wave_) waveOutRestart(wave_);
  }

  void Finish() override {
    if (!wave_) return;
    waveOutReset(wave_);
    for (Buffer& b : buffers_) {
      if (b.queued) waveOutUnprepareHeader(wave_, &b.header, sizeof b.header);
      b.queued = false;
    }
    waveOutClose(wave_);
    wave_ = nullptr;
  }

  int64_t PlayedFrames() override {
    if (!wave_) return 0;
    MMTIME t{};
    t.wType = TIME_SAMPLES;
    if (waveOutGetPosition(wave_, &t, sizeof t) != MMSYSERR_NOERROR) return 0;
    // The device may answer in another unit than asked.
    if (t.wType == TIME_SAMPLES) return t.u.sample;
    if (t.wType == TIME_BYTES) return t.u.cb / blockAlign_;
    return 0;
  }

 private:
  struct Buffer {
    std::vector<uint8_t> data;
    WAVEHDR header{};
    bool queued = false;
  };

  bool Submit() {
    Buffer& b = buffers_[current_];
    b.header = WAVEHDR{};
    b.header.lpData = reinterpret_cast<LPSTR>(b.data.data());
    b.header.dwBufferLength = static_cast<DWORD>(filled_);
    if (waveOutPrepareHeader(wave_, &b.header, sizeof b.header) != MMSYSERR_NOERROR) return false;
    if (waveOutWrite(wave_, &b.header, sizeof b.header) != MMSYSERR_NOERROR) {
      waveOutUnprepareHeader(wave_, &b.header, sizeof b.header);
      return false;
    }
    b.queued = true;
    writtenFrames_ += static_cast<int64_t>(filled_ / blockAlign_);
    current_ = (current_ + 1) % kBuffers;
    filled_ = 0;
    return true;
  }

  // Waits until b has been played (or was never queued); false when the
  // run is asked to stop meanwhile.
  bool WaitFree(Buffer& b) {
    while (b.queued && !(b.header.dwFlags & WHDR_DONE)) {
      if (stop_->load()) return false;
      WaitForSingleObject(event_, kWaitMs);
    }
    if (b.queued) waveOutUnprepareHeader(wave_, &b.header, sizeof b.header);
    b.queued = false;
    return !stop_->load();
  }

  HWAVEOUT wave_ = nullptr;
  HANDLE event_ = nullptr;
  const std::atomic<bool>* stop_ = nullptr;
  std::array<Buffer, kBuffers> buffers_;
  int current_ = 0;
  size_t filled_ = 0;
  int64_t writtenFrames_ = 0;
  DWORD blockAlign_ = 4;
};

}  // namespace

std::unique_ptr<SoundOutput> MakeDeviceOutput() { return std::make_unique<WaveOutOutput>(); }

}  // namespace mpegaudio
