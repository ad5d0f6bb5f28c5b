#include "platform/posix/sound_file_device.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace orbel::platform {
namespace {

// Frames per write: about 40 ms, so a stop is heard within that; at least
// a few hundred frames, so slow rates do not write tiny pieces.
int64_t ChunkFrames(int32_t rate) { return std::clamp<int64_t>(rate / 25, 256, 8192); }

// An open sound file and the descriptor it reads, closed together.
class SoundFile {
 public:
  // Opens only a regular file, without waiting: a pipe or a device named in
  // the music list must not hold the show up.
  static Result<SoundFile> Open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Error{"media open failed: cannot open " + path};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return Error{"media open failed: not a file: " + path};
    }
    // The descriptor stays ours, closed after the sound file either way.
    SoundFile f;
    f.fd_ = fd;
    SF_INFO info{};
    f.sound_ = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    if (!f.sound_) return Error{std::string("media open failed: ") + sf_strerror(nullptr)};
    if (info.channels < 1 || info.samplerate < 1)
      return Error{"media open failed: no sound in " + path};
    f.channels_ = info.channels;
    f.rate_ = info.samplerate;
    return f;
  }

  SoundFile(SoundFile&& o) noexcept { *this = std::move(o); }
  SoundFile& operator=(SoundFile&& o) noexcept {
    std::swap(sound_, o.sound_);
    std::swap(fd_, o.fd_);
    channels_ = o.channels_;
    rate_ = o.rate_;
    return *this;
  }
  ~SoundFile() {
    if (sound_) sf_close(sound_);
    if (fd_ >= 0) ::close(fd_);
  }

  int32_t Channels() const { return channels_; }
  int32_t Rate() const { return rate_; }
  // Interleaved 16-bit frames into pcm; 0 at the end (or where the file is
  // damaged).
  int64_t Read(std::vector<int16_t>& pcm, int64_t frames) {
    return sf_readf_short(sound_, pcm.data(), frames);
  }

 private:
  SoundFile() = default;
  SNDFILE* sound_ = nullptr;
  int fd_ = -1;
  int32_t channels_ = 0, rate_ = 0;
};

// What the posted completions see: the number of the current play and its
// completion. User-interface thread only.
struct PlayState {
  uint64_t play = 0;
  std::function<void()> completed;
};

// One play: its file, its output and its thread. The thread uses nothing
// else of the device. The device keeps every run until its thread has
// been joined.
struct Run {
  Run(SoundFile f, std::unique_ptr<mpegaudio::SoundOutput> o)
      : file(std::move(f)), out(std::move(o)) {}
  SoundFile file;
  std::unique_ptr<mpegaudio::SoundOutput> out;
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  // stop is raised, and the completion posted, under it: once Cut returns,
  // the run posts nothing more.
  std::mutex postLock;
  std::thread thread;

  void Cut() {
    std::lock_guard lk(postLock);
    stop = true;
  }
};

class SoundFileDevice final : public MediaDevice {
 public:
  SoundFileDevice(MessagePump& pump, SoundOutputMaker makeOutput)
      : pump_(pump), makeOutput_(std::move(makeOutput)), state_(std::make_shared<PlayState>()) {}
  ~SoundFileDevice() override {
    Close();
    for (std::unique_ptr<Run>& r : retired_) r->thread.join();
  }

  Result<void> Open(const std::string& file) override {
    Close();
    Result<SoundFile> f = SoundFile::Open(file);
    if (!f) return Error{f.Message()};
    unread_.emplace(std::move(*f));
    path_ = file;
    open_ = true;
    return Success();
  }

  Result<void> Play(std::function<void()> completed) override {
    if (!open_) return Error{"no file open"};
    EndRun();
    // Each play reads the file from its start through a handle of its own,
    // so a play that is still winding down never shares one.
    std::optional<SoundFile> file = std::move(unread_);
    unread_.reset();
    if (!file) {
      Result<SoundFile> f = SoundFile::Open(path_);
      if (!f) return Error{f.Message()};
      file.emplace(std::move(*f));
    }
    std::unique_ptr<mpegaudio::SoundOutput> out = makeOutput_ ? makeOutput_() : nullptr;
    if (!out) return Error{"media play failed: no sound output"};
    auto run = std::make_unique<Run>(std::move(*file), std::move(out));
    state_->completed = std::move(completed);
    run->thread = std::thread(PlayRun, run.get(), std::ref(pump_), std::weak_ptr<PlayState>(state_),
                              state_->play);
    run_ = std::move(run);
    return Success();
  }

  bool IsPlaying() override { return run_ && !run_->done; }

  Result<void> Stop() override {
    if (!open_) return Error{"no file open"};
    EndRun();
    return Success();
  }

  void Close() override {
    EndRun();
    unread_.reset();
    open_ = false;
  }

 private:
  // Ends the current play, if any, and drops its completion, posted or
  // not. Does not wait for an output call in progress: the run winds down
  // on its own thread, silent, and is joined once it has.
  void EndRun() {
    ++state_->play;
    state_->completed = nullptr;
    if (run_) {
      run_->Cut();
      retired_.push_back(std::move(run_));
    }
    std::erase_if(retired_, [](std::unique_ptr<Run>& r) {
      if (!r->done) return false;
      r->thread.join();
      return true;
    });
  }

  static void PlayRun(Run* run, MessagePump& pump, std::weak_ptr<PlayState> state, uint64_t play) {
    const int64_t frames = ChunkFrames(run->file.Rate());
    const int64_t channels = run->file.Channels();
    std::vector<int16_t> pcm(static_cast<size_t>(frames * channels));
    // The output starts here, not in Play: without a sound server libout123
    // may try one system after another for seconds. An output that does
    // not start ends the play at once, without completion, as a play that
    // fails does on Windows.
    bool ended = false;
    const bool started = run->out->Start(run->file.Rate(), run->file.Channels(), run->stop);
    while (started && !run->stop) {
      const int64_t got = run->file.Read(pcm, frames);
      if (got <= 0) {
        ended = true;
        break;
      }
      if (!run->out->Write(
              std::span<const int16_t>(pcm).first(static_cast<size_t>(got * channels))))
        break;  // the output failed, or a stop cut the write short
    }
    ended = ended && !run->stop && run->out->Drain();
    // Drops what a stopped play still has queued.
    run->out->Finish();
    {
      std::lock_guard lk(run->postLock);
      if (ended && !run->stop) {
        pump.PostToMainThread([state = std::move(state), play] {
          const std::shared_ptr<PlayState> s = state.lock();
          if (!s || s->play != play || !s->completed) return;
          // The handler may open and play the next file on this device.
          std::function<void()> completed = std::move(s->completed);
          s->completed = nullptr;
          completed();
        });
      }
    }
    run->done = true;
  }

  MessagePump& pump_;
  const SoundOutputMaker makeOutput_;
  const std::shared_ptr<PlayState> state_;
  bool open_ = false;
  std::string path_;
  std::optional<SoundFile> unread_;  // opened by Open, not yet played
  std::unique_ptr<Run> run_;
  std::vector<std::unique_ptr<Run>> retired_;  // cut short, their threads not yet joined
};

}  // namespace

std::unique_ptr<MediaDevice> MakeSoundFileDevice(MessagePump& pump, SoundOutputMaker makeOutput) {
  return std::make_unique<SoundFileDevice>(pump, std::move(makeOutput));
}

}  // namespace orbel::platform
