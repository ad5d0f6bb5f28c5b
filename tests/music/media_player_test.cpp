// TMediaPlayer over a media device: failures of the device become
// TMediaPlayerError, a completed play raises OnNotify, and without a
// device (a system that has none) every Open fails.
#include "music/media_player.h"

#include <gtest/gtest.h>

namespace orbel::testing {
namespace {

struct DeviceLog {
  std::vector<std::string> calls;
  bool failOpen = false;
  std::function<void()> completed;
};

class FakeDevice final : public platform::MediaDevice {
 public:
  explicit FakeDevice(DeviceLog& log) : log_(log) {}
  Result<void> Open(const std::string& file) override {
    log_.calls.push_back("open " + file);
    // The call is recorded before failOpen is checked, so a refused open still shows up in calls.
    if (log_.failOpen) return Error{"media open failed: cannot open"};
    return Success();
  }
  Result<void> Play(std::function<void()> completed) override {
    log_.calls.push_back("play");
    // Keeping the callback is how the test stands for the device finishing. The test later calls
    // it through the log, after the player has taken ownership of the device.
    log_.completed = std::move(completed);
    return Success();
  }
  // Playing is true while a completion callback is held. Stop drops the callback; Close does not.
  bool IsPlaying() override { return static_cast<bool>(log_.completed); }
  Result<void> Stop() override {
    log_.calls.push_back("stop");
    log_.completed = nullptr;
    return Success();
  }
  void Close() override { log_.calls.push_back("close"); }

 private:
  DeviceLog& log_;
};

TEST(MediaPlayer, PlaysThroughItsDeviceAndNotifiesTheEnd) {
  DeviceLog log;
  TMediaPlayer player(std::make_unique<FakeDevice>(log));
  void* notified = nullptr;
  player.SetOnNotify([&](void* sender) { notified = sender; });
  // A Close before anything is open still reaches the device, which is why the expected calls
  // start with "close".
  player.Close();
  player.SetFileName("C:\\M\\a.wav");
  player.Open();
  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(log.calls, (std::vector<std::string>{"close", "open C:\\M\\a.wav", "play"}));
  // Invoking the stored callback is the device finishing its play. The player passes itself as the
  // sender to OnNotify.
  log.completed();
  EXPECT_EQ(notified, &player);

  // The same log drives the device the player still owns, so the next Open gets the device's
  // Error, and the player raises it as TMediaPlayerError.
  log.failOpen = true;
  EXPECT_THROW(player.Open(), TMediaPlayerError);
}

TEST(MediaPlayer, WithoutADeviceNothingOpens) {
  TMediaPlayer player(nullptr);
  player.SetFileName("C:\\M\\a.wav");
  player.Close();
  EXPECT_THROW(player.Open(), TMediaPlayerError);
  EXPECT_THROW(player.Play(), TMediaPlayerError);
  // IsPlaying answers false without raising, unlike Open and Play.
  EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
}  // namespace orbel::testing
