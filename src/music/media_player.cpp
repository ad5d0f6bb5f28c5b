/*
 * Passes each call of the music players' media-player interface to the platform media device,
 * turning a failed Result into TMediaPlayerError. Without a device, Open, Play and Stop throw,
 * while Close does nothing and IsPlaying reports false. Play gives the device a callback that runs
 * the notify handler with this player.
 */
#include "music/media_player.h"

namespace orbel {
namespace {

void ThrowOnFailure(const Result<void>& r) {
  if (!r) throw TMediaPlayerError(r.Message());
}

}  // namespace

TMediaPlayer::TMediaPlayer(std::unique_ptr<platform::MediaDevice> device)
    : device_(std::move(device)) {}

void TMediaPlayer::Close() {
  if (device_) device_->Close();
}

void TMediaPlayer::Open() {
  if (!device_) throw TMediaPlayerError("no media player on this system");
  ThrowOnFailure(device_->Open(fileName_));
}

void TMediaPlayer::Play() {
  if (!device_) throw TMediaPlayerError("no media player on this system");
  ThrowOnFailure(device_->Play([this] {
    if (onNotify_) onNotify_(this);
  }));
}

bool TMediaPlayer::IsPlaying() { return device_ && device_->IsPlaying(); }

void TMediaPlayer::Stop() {
  if (!device_) throw TMediaPlayerError("no media player on this system");
  ThrowOnFailure(device_->Stop());
}

}  // namespace orbel
