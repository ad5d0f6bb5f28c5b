// The default sound output of the system through libout123 (PulseAudio,
// ALSA or OSS, the first that opens). Used by the playing thread only.
#include <out123.h>

#include "mpegaudio/backend.h"

namespace mpegaudio {
namespace {

constexpr char kDrivers[] = "pulse,alsa,oss";

class Out123Output final : public SoundOutput {
 public:
  ~Out123Output() override { Finish(); }

  bool Start(int32_t sampleRate, int32_t channels, const std::atomic<bool>&) override {
    Finish();
    ao_ = out123_new();
    if (!ao_) return false;
    out123_param_int(ao_, OUT123_FLAGS, OUT123_QUIET);
    // The drivers are named rather than left to libout123's own list: with
    // no sound server or card, its list goes on from ALSA to PortAudio,
    // whose ALSA start-up then jumps into the ALSA plugin code unloaded
    // before it, ending the process (SIGSEGV); and the JACK client library
    // writes its failure to stderr whatever we ask. PulseAudio (PipeWire
    // through it), ALSA (JACK through its plugin) and OSS remain.
    if (out123_open(ao_, kDrivers, nullptr) != OUT123_OK ||
        out123_start(ao_, sampleRate, channels, MPG123_ENC_SIGNED_16) != OUT123_OK) {
      Finish();
      return false;
    }
    channels_ = channels;
    frames_ = 0;
    return true;
  }

  bool Write(std::span<const int16_t> samples) override {
    if (!ao_) return false;
    const size_t bytes = samples.size() * 2;
    const size_t played = out123_play(ao_, const_cast<int16_t*>(samples.data()), bytes);
    frames_ += static_cast<int64_t>(played / 2 / static_cast<size_t>(channels_));
    return played == bytes;
  }

  bool Drain() override {
    if (!ao_) return false;
    out123_drain(ao_);
    return true;
  }
  void Pause() override {
    if (ao_) out123_pause(ao_);
  }
  void Resume() override {
    if (ao_) out123_continue(ao_);
  }
  void Finish() override {
    if (!ao_) return;
    out123_drop(ao_);
    out123_del(ao_);
    ao_ = nullptr;
  }
  int64_t PlayedFrames() override { return frames_; }

 private:
  out123_handle* ao_ = nullptr;
  int32_t channels_ = 2;
  int64_t frames_ = 0;
};

}  // namespace

std::unique_ptr<SoundOutput> MakeDeviceOutput() { return std::make_unique<Out123Output>(); }

}  // namespace mpegaudio
