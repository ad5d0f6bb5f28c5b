#include "platform/posix/sound_file_device.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace orbel::platform {
namespace {

// Frames per write: about 40 ms, so a stop is heard within that; at least
// a few hundred frames, so slow rates do not write tiny pieces.
int64_t ChunkFrames(int32_t rate) { return std::clamp<int64_t>(rate / 25, 256, 8192); }

// What the posted completions see: the number of the current run and its
// completion. User-interface thread only.
struct RunState {
  uint64_t run = 0;
  std::function<void()> completed;
};

class SoundFileDevice final : public MediaDevice {
 public:
  SoundFileDevice(MessagePump& pump, SoundOutputMaker makeOutput)
      : pump_(pump), makeOutput_(std::move(makeOutput)), state_(std::make_shared<RunState>()) {}
  ~SoundFileDevice() override { Close(); }

  Result<void> Open(const std::string& file) override {
    Close();
    // Opened without waiting, and only a regular file is read: a pipe or a
    // device named in the music list must not hold the show up.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Error{"media open failed: cannot open " + file};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return Error{"media open failed: not a file: " + file};
    }
    // The descriptor stays ours: closed after the sound file, either way.
    SF_INFO info{};
    SNDFILE* sound = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    if (!sound) {
      ::close(fd);
      return Error{std::string("media open failed: ") + sf_strerror(nullptr)};
    }
    if (info.channels < 1 || info.samplerate < 1) {
      sf_close(sound);
      ::close(fd);
      return Error{"media open failed: no sound in " + file};
    }
    fd_ = fd;
    file_ = sound;
    channels_ = info.channels;
    rate_ = info.samplerate;
    read_ = false;
    return Success();
  }

  Result<void> Play(std::function<void()> completed) override {
    if (!file_) return Error{"no file open"};
    EndRun();
    if (read_ && sf_seek(file_, 0, SEEK_SET) != 0) return Error{"media play failed: cannot rewind"};
    std::unique_ptr<mpegaudio::SoundOutput> output = makeOutput_ ? makeOutput_() : nullptr;
    if (!output || !output->Start(rate_, channels_, stop_))
      return Error{"media play failed: no sound output"};
    read_ = true;
    state_->completed = std::move(completed);
    playing_ = true;
    thread_ = std::thread([this, out = std::move(output), state = std::weak_ptr<RunState>(state_),
                           run = state_->run]() mutable { Run(std::move(out), std::move(state), run); });
    return Success();
  }

  bool IsPlaying() override { return playing_; }

  Result<void> Stop() override {
    if (!file_) return Error{"no file open"};
    EndRun();
    return Success();
  }

  void Close() override {
    EndRun();
    if (file_) sf_close(file_);
    if (fd_ >= 0) ::close(fd_);
    file_ = nullptr;
    fd_ = -1;
  }

 private:
  // Ends the running play, if any, and drops its completion, posted or not.
  void EndRun() {
    ++state_->run;
    state_->completed = nullptr;
    if (!thread_.joinable()) return;
    stop_ = true;
    thread_.join();
    stop_ = false;
  }

  void Run(std::unique_ptr<mpegaudio::SoundOutput> out, std::weak_ptr<RunState> state,
           uint64_t run) {
    const int64_t frames = ChunkFrames(rate_);
    std::vector<int16_t> pcm(static_cast<size_t>(frames * channels_));
    bool ended = false;
    while (!stop_) {
      const sf_count_t got = sf_readf_short(file_, pcm.data(), frames);
      // The end of the file; a file damaged further on ends there too.
      if (got <= 0) {
        ended = true;
        break;
      }
      if (!out->Write(std::span<const int16_t>(pcm).first(static_cast<size_t>(got * channels_))))
        break;  // the output failed, or a stop cut the write short
    }
    ended = ended && !stop_ && out->Drain() && !stop_;
    out->Finish();
    out.reset();
    if (ended) {
      pump_.PostToMainThread([state = std::move(state), run] {
        const std::shared_ptr<RunState> s = state.lock();
        if (!s || s->run != run || !s->completed) return;
        // The handler may open and play the next file on this device.
        std::function<void()> completed = std::move(s->completed);
        s->completed = nullptr;
        completed();
      });
    }
    // Last: once the play list sees the device idle it may end the
    // program, and the pump with it, so the post must be done by then.
    playing_ = false;
  }

  MessagePump& pump_;
  const SoundOutputMaker makeOutput_;
  const std::shared_ptr<RunState> state_;
  SNDFILE* file_ = nullptr;
  int fd_ = -1;
  int32_t channels_ = 0;
  int32_t rate_ = 0;
  bool read_ = false;  // a run has read the file, which must be rewound
  std::atomic<bool> stop_{false};
  std::atomic<bool> playing_{false};
  std::thread thread_;
};

}  // namespace

std::unique_ptr<MediaDevice> MakeSoundFileDevice(MessagePump& pump, SoundOutputMaker makeOutput) {
  return std::make_unique<SoundFileDevice>(pump, std::move(makeOutput));
}

}  // namespace orbel::platform
