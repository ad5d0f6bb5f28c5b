// The Linux media device on sound files made here with libsndfile, playing
// into an output that takes as long as a sound card would and keeps what
// it was given: every sample arrives, once; the completion comes once, on
// the user-interface thread from its message processing, only after a
// play that reached the end; Stop, Close, Open and the device's end are
// prompt and drop the completion, even one already posted; files it
// cannot read fail Open without holding the caller up.
#include "platform/posix/sound_file_device.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/headless/headless_pump.h"

namespace orbel::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using platform::MediaDevice;

// What the outputs of one device were given, shared with the test.
struct Heard {
  std::mutex m;
  std::vector<int16_t> samples;
  int32_t rate = 0, channels = 0;
  int starts = 0, finishes = 0;
  bool failStart = false;
  size_t failAfterSamples = SIZE_MAX;  // Write fails once this many were taken
  // The write that reaches stallAt samples blocks for stall first, as a
  // write does while a sound server starts the stream.
  size_t stallAt = SIZE_MAX;
  std::chrono::milliseconds stall{0};
  std::atomic<bool> stalled{false};

  size_t Size() {
    std::lock_guard lk(m);
    return samples.size();
  }
};

// Stands in for libout123: a write blocks for as long as its samples
// sound, the drain for a device's latency, and neither watches the stop
// flag (libout123's calls do not either).
class PacedOutput final : public mpegaudio::SoundOutput {
 public:
  explicit PacedOutput(std::shared_ptr<Heard> heard) : heard_(std::move(heard)) {}

  bool Start(int32_t rate, int32_t channels, const std::atomic<bool>&) override {
    std::lock_guard lk(heard_->m);
    if (heard_->failStart) return false;
    ++heard_->starts;
    heard_->rate = rate_ = rate;
    heard_->channels = channels_ = channels;
    return true;
  }
  bool Write(std::span<const int16_t> samples) override {
    bool stall = false;
    {
      std::lock_guard lk(heard_->m);
      if (heard_->samples.size() + samples.size() > heard_->failAfterSamples) return false;
      heard_->samples.insert(heard_->samples.end(), samples.begin(), samples.end());
      stall = !heard_->stalled && heard_->samples.size() >= heard_->stallAt;
    }
    if (stall) {
      heard_->stalled = true;
      std::this_thread::sleep_for(heard_->stall);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(
        int64_t{1000000} * static_cast<int64_t>(samples.size()) / channels_ / rate_));
    return true;
  }
  bool Drain() override {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return true;
  }
  void Pause() override {}
  void Resume() override {}
  void Finish() override {
    std::lock_guard lk(heard_->m);
    ++heard_->finishes;
  }
  int64_t PlayedFrames() override { return 0; }

 private:
  std::shared_ptr<Heard> heard_;
  int32_t rate_ = 1, channels_ = 1;
};

struct SoundFileDevice : ::testing::Test {
  platform::HeadlessPump pump;
  std::shared_ptr<Heard> heard = std::make_shared<Heard>();
  std::unique_ptr<MediaDevice> device = NewDevice();
  fs::path dir;
  int completions = 0;
  std::thread::id completedOn;

  SoundFileDevice() {
    dir = fs::temp_directory_path() /
          ("orbel-sound-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~SoundFileDevice() override {
    device.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  std::unique_ptr<MediaDevice> NewDevice() {
    return platform::MakeSoundFileDevice(pump,
                                         [h = heard] { return std::make_unique<PacedOutput>(h); });
  }
  std::function<void()> Counter() {
    return [this] {
      ++completions;
      completedOn = std::this_thread::get_id();
    };
  }

  // Writes frames of a ramp (a dropped or repeated piece shows) as a sound
  // file of format; returns the samples written.
  std::vector<int16_t> WriteSound(const std::string& name, int format, int32_t rate,
                                  int32_t channels, int64_t frames) {
    std::vector<int16_t> pcm(static_cast<size_t>(frames * channels));
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open((dir / name).c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr) << name << ": " << sf_strerror(nullptr);
    if (!f) return {};
    EXPECT_EQ(sf_writef_short(f, pcm.data(), frames), frames);
    sf_close(f);
    return pcm;
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  // Waits, without processing messages, until the device is idle.
  bool WaitIdle(double seconds = 10) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (device->IsPlaying()) {
      if (Clock::now() >= until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // Processes messages for the given time.
  void Serve(double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      pump.WaitForMessage(10);
      pump.ProcessMessages();
    }
  }
  // Waits until the output has taken at least n samples.
  bool WaitHeard(size_t n) {
    for (int i = 0; i < 1000 && heard->Size() < n; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return heard->Size() >= n;
  }
};

TEST_F(SoundFileDevice, PlaysEachFormatToItsEndAndCompletesOnceFromMessageProcessing) {
  struct Case {
    const char* name;
    int format;
    int32_t rate, channels;
    bool lossless;
  };
  const Case cases[] = {
      {.name = "a.wav",
       .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16,
       .rate = 8000,
       .channels = 2,
       .lossless = true},
      {.name = "b.aiff",
       .format = SF_FORMAT_AIFF | SF_FORMAT_PCM_24,
       .rate = 11025,
       .channels = 1,
       .lossless = true},
      {.name = "c.flac",
       .format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
       .rate = 22050,
       .channels = 2,
       .lossless = true},
      {.name = "d.ogg",
       .format = SF_FORMAT_OGG | SF_FORMAT_VORBIS,
       .rate = 8000,
       .channels = 1,
       .lossless = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int16_t> pcm = WriteSound(c.name, c.format, c.rate, c.channels, c.rate / 4);
    {
      std::lock_guard lk(heard->m);
      heard->samples.clear();
    }
    completions = 0;
    ASSERT_TRUE(device->Open(Path(c.name)));
    // Twice: a second play starts over from the beginning.
    for (int play = 1; play <= 2; ++play) {
      ASSERT_TRUE(device->Play(Counter()));
      EXPECT_TRUE(device->IsPlaying());
      ASSERT_TRUE(WaitIdle());
      // Played to its end, but nothing runs before the messages are processed.
      EXPECT_EQ(completions, play - 1);
      Serve(0.1);
      EXPECT_EQ(completions, play);
      EXPECT_EQ(completedOn, std::this_thread::get_id());
    }
    Serve(0.1);
    EXPECT_EQ(completions, 2);
    std::lock_guard lk(heard->m);
    EXPECT_EQ(heard->rate, c.rate);
    EXPECT_EQ(heard->channels, c.channels);
    ASSERT_EQ(heard->samples.size(), 2 * pcm.size());
    if (c.lossless) {
      EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), heard->samples.begin()));
      EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), heard->samples.begin() + pcm.size()));
    }
    EXPECT_EQ(heard->finishes, heard->starts);
  }
}

// A long file, cut short: the call returns long before the file would
// end, the device is idle, and no completion follows.
TEST_F(SoundFileDevice, StopCloseOpenAndTheDevicesEndCutAPlayShortWithoutCompletion) {
  WriteSound("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 8000 * 30);
  WriteSound("other.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 800);
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"Stop", [this] { EXPECT_TRUE(device->Stop()); }},
      {"Close", [this] { device->Close(); }},
      {"Open", [this] { EXPECT_TRUE(device->Open(Path("other.wav"))); }},
      {"the device's end", [this] { device.reset(); }},
  };
  for (const auto& [name, cut] : cases) {
    SCOPED_TRACE(name);
    if (!device) device = NewDevice();
    completions = 0;
    ASSERT_TRUE(device->Open(Path("long.wav")));
    ASSERT_TRUE(device->Play(Counter()));
    ASSERT_TRUE(WaitHeard(heard->Size() + 800));
    const auto start = Clock::now();
    cut();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    if (device) {
      EXPECT_FALSE(device->IsPlaying());
    }
    Serve(0.2);
    EXPECT_EQ(completions, 0);
  }
  std::lock_guard lk(heard->m);
  EXPECT_EQ(heard->finishes, heard->starts);
}

// A write that blocks for seconds holds neither Stop nor the next play up;
// the play cut short writes nothing more once the write returns.
TEST_F(SoundFileDevice, AWriteThatBlocksHoldsNeitherStopNorTheNextPlayUp) {
  WriteSound("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 8000 * 30);
  WriteSound("short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 800);
  heard->stallAt = 1000;
  heard->stall = std::chrono::milliseconds(2000);
  ASSERT_TRUE(device->Open(Path("long.wav")));
  ASSERT_TRUE(device->Play(Counter()));
  for (int i = 0; i < 1000 && !heard->stalled; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(heard->stalled);
  const size_t before = heard->Size();
  const auto start = Clock::now();
  EXPECT_TRUE(device->Stop());
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_FALSE(device->IsPlaying());
  ASSERT_TRUE(device->Open(Path("short.wav")));
  ASSERT_TRUE(device->Play(Counter()));
  ASSERT_TRUE(WaitIdle(1.5));
  Serve(0.1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(heard->Size(), before + 800);
  // The device's end waits for the blocked write, which adds nothing.
  device.reset();
  EXPECT_EQ(heard->Size(), before + 800);
  std::lock_guard lk(heard->m);
  EXPECT_EQ(heard->finishes, heard->starts);
}

// The play reached its end and posted the completion; a call before the
// messages are processed still drops it.
TEST_F(SoundFileDevice, ACompletionAlreadyPostedIsDroppedByStopCloseOrTheDevicesEnd) {
  WriteSound("short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 400);
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"Stop", [this] { EXPECT_TRUE(device->Stop()); }},
      {"Close", [this] { device->Close(); }},
      {"the device's end", [this] { device.reset(); }},
  };
  for (const auto& [name, cut] : cases) {
    SCOPED_TRACE(name);
    if (!device) device = NewDevice();
    completions = 0;
    ASSERT_TRUE(device->Open(Path("short.wav")));
    ASSERT_TRUE(device->Play(Counter()));
    ASSERT_TRUE(WaitIdle());
    cut();
    Serve(0.1);
    EXPECT_EQ(completions, 0);
  }
}

TEST_F(SoundFileDevice, FilesItCannotReadFailOpenAtOnce) {
  std::ofstream(dir / "garbage.wav", std::ios::binary) << std::string(4000, '\x5a');
  std::ofstream(dir / "empty.wav", std::ios::binary);
  std::ofstream(dir / "header.wav", std::ios::binary) << std::string("RIFF\x24\0\0\0WAVEfmt ", 16);
  fs::create_directory(dir / "folder.wav");
  // A pipe with no writer: opening it to read would wait for one forever.
  ASSERT_EQ(::mkfifo(Path("pipe.wav").c_str(), 0600), 0);
  for (const char* name :
       {"garbage.wav", "empty.wav", "header.wav", "folder.wav", "pipe.wav", "missing.wav", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(device->Open(name[0] ? Path(name) : ""));
    EXPECT_FALSE(device->Play(Counter()));
    EXPECT_FALSE(device->Stop());
    EXPECT_FALSE(device->IsPlaying());
  }
  EXPECT_EQ(heard->starts, 0);
}

// An output that does not start (no sound server) or fails on the way: the
// play ends there, and no completion starts the next file.
TEST_F(SoundFileDevice, AnOutputThatFailsEndsThePlayWithoutCompletion) {
  WriteSound("a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 4000);
  ASSERT_TRUE(device->Open(Path("a.wav")));
  heard->failStart = true;
  ASSERT_TRUE(device->Play(Counter()));
  ASSERT_TRUE(WaitIdle());
  Serve(0.1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(heard->Size(), 0u);
  heard->failStart = false;
  heard->failAfterSamples = 1000;
  ASSERT_TRUE(device->Play(Counter()));
  ASSERT_TRUE(WaitIdle());
  Serve(0.2);
  EXPECT_EQ(completions, 0);
  EXPECT_LE(heard->Size(), 1000u);
  // Each output is finished, the one that never started too.
  EXPECT_EQ(heard->finishes, 2);
}

}  // namespace
}  // namespace orbel::testing
