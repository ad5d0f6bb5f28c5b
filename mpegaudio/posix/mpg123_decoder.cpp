// Layer III frames decoded by libmpg123, fed one frame at a time. Its own
// gapless trimming and information-frame handling are off: the player
// engine does both, the same way on every system.
#include <mpg123.h>

#include <cstring>

#include "mpegaudio/backend.h"

namespace mpegaudio {
namespace {

bool Initialized() {
  static const bool ok = mpg123_init() == MPG123_OK;
  return ok;
}

class Mpg123Decoder final : public FrameDecoder {
 public:
  explicit Mpg123Decoder(mpg123_handle* h) : h_(h) {}
  ~Mpg123Decoder() override { mpg123_delete(h_); }

  bool Decode(std::span<const uint8_t> frame, std::vector<int16_t>& pcm) override {
    if (mpg123_feed(h_, frame.data(), frame.size()) != MPG123_OK) return false;
    return Drain(pcm);
  }

  bool Flush(std::vector<int16_t>& pcm) override { return Drain(pcm); }

 private:
  // Takes every sample the decoder can give from what it has been fed.
  bool Drain(std::vector<int16_t>& pcm) {
    for (;;) {
      unsigned char buffer[16384];
      size_t done = 0;
      const int r = mpg123_read(h_, buffer, sizeof buffer, &done);
      const size_t at = pcm.size();
      pcm.resize(at + done / 2);
      if (done >= 2) std::memcpy(pcm.data() + at, buffer, done / 2 * 2);
      if (r == MPG123_NEED_MORE || r == MPG123_DONE) return true;
      if (r == MPG123_NEW_FORMAT || r == MPG123_OK) continue;
      // A damaged frame: mpg123 resynchronises with the next one.
      if (r == MPG123_ERR && done == 0) return true;
      if (r != MPG123_OK) return true;
    }
  }

  mpg123_handle* h_;
};

}  // namespace

bool DecoderAvailable() { return Initialized(); }

std::unique_ptr<FrameDecoder> MakeFrameDecoder(const FrameHeader& format) {
  if (!Initialized()) return nullptr;
  int err = 0;
  mpg123_handle* h = mpg123_new(nullptr, &err);
  if (!h) return nullptr;
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_IGNORE_INFOFRAME, 0);
  mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
  // Exactly the stream's rate and channels, as 16-bit samples.
  mpg123_format_none(h);
  if (mpg123_format(h, format.sampleRate, format.channels == 1 ? MPG123_MONO : MPG123_STEREO,
                    MPG123_ENC_SIGNED_16) != MPG123_OK ||
      mpg123_open_feed(h) != MPG123_OK) {
    mpg123_delete(h);
    return nullptr;
  }
  return std::make_unique<Mpg123Decoder>(h);
}

}  // namespace mpegaudio
