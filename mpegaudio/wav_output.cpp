// The PCM file device: 16-bit PCM in a RIFF/WAVE file. The sizes in the
// header are written when the output finishes, so a file cut short by a
// crash still holds its samples (with sizes of 0, which readers forgive).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "mpegaudio/backend.h"

namespace mpegaudio {
namespace {

void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, v >> 16);
}

class WavFileOutput final : public SoundOutput {
 public:
  explicit WavFileOutput(std::string name) : name_(std::move(name)) {}
  ~WavFileOutput() override { Finish(); }

  bool Start(int32_t sampleRate, int32_t channels, const std::atomic<bool>&) override {
    Finish();
    file_ = std::fopen(name_.c_str(), "wb");
    if (!file_) return false;
    rate_ = static_cast<uint32_t>(sampleRate);
    channels_ = static_cast<uint32_t>(channels);
    frames_ = 0;
    return WriteHeader(0) && std::fflush(file_) == 0;
  }

  bool Write(std::span<const int16_t> samples) override {
    if (!file_) return false;
    // Little-endian on every system the library is built for.
    uint8_t buffer[8192];
    size_t done = 0;
    while (done < samples.size()) {
      const size_t n = std::min(samples.size() - done, sizeof buffer / 2);
      for (size_t i = 0; i < n; ++i)
        Put16(buffer + 2 * i, static_cast<uint16_t>(samples[done + i]));
      if (std::fwrite(buffer, 2, n, file_) != n) return false;
      done += n;
    }
    frames_ += static_cast<int64_t>(samples.size() / channels_);
    return true;
  }

  bool Drain() override { return file_ && std::fflush(file_) == 0; }
  void Pause() override {}
  void Resume() override {}

  void Finish() override {
    if (!file_) return;
    const uint64_t data = static_cast<uint64_t>(frames_) * channels_ * 2;
    // A file past the format's 4 GB keeps sizes of 0.
    if (data + 36 <= UINT32_MAX && std::fseek(file_, 0, SEEK_SET) == 0)
      WriteHeader(static_cast<uint32_t>(data));
    std::fclose(file_);
    file_ = nullptr;
  }

  int64_t PlayedFrames() override { return frames_; }

 private:
  bool WriteHeader(uint32_t dataBytes) {
    uint8_t h[44];
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, dataBytes ? 36 + dataBytes : 0);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, channels_);
    Put32(h + 24, rate_);
    Put32(h + 28, rate_ * channels_ * 2);
    Put16(h + 32, channels_ * 2);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
    return std::fwrite(h, 1, sizeof h, file_) == sizeof h;
  }

  std::string name_;
  std::FILE* file_ = nullptr;
  uint32_t rate_ = 0, channels_ = 0;
  int64_t frames_ = 0;
};

}  // namespace

std::unique_ptr<SoundOutput> MakeWavFileOutput(const char* name) {
  return std::make_unique<WavFileOutput>(name);
}

}  // namespace mpegaudio
