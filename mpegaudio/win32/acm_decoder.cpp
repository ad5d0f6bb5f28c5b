// Layer III frames decoded by the system's audio codec manager (ACM), one
// frame per conversion. The MP3 codec wants the exact 30-byte
// MPEGLAYER3WAVEFORMAT; it may keep output back when the buffer is small
// while reporting all input used, so every conversion is followed by empty
// ones until nothing more comes.
#include <windows.h>
// The multimedia headers need the types of windows.h first.
#include <mmreg.h>
#include <msacm.h>

#include <cstring>

#include "mpegaudio/backend.h"

namespace mpegaudio {
namespace {

constexpr DWORD kOutputBytes = 65536;

struct Formats {
  MPEGLAYER3WAVEFORMAT mp3{};
  WAVEFORMATEX pcm{};
};

Formats FormatsOf(const FrameHeader& h) {
  Formats f;
  f.mp3.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
  f.mp3.wfx.nChannels = static_cast<WORD>(h.channels);
  f.mp3.wfx.nSamplesPerSec = static_cast<DWORD>(h.sampleRate);
  f.mp3.wfx.nAvgBytesPerSec = static_cast<DWORD>(h.bitrateKbps * 1000 / 8);
  f.mp3.wfx.nBlockAlign = 1;
  f.mp3.wfx.wBitsPerSample = 0;
  f.mp3.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
  f.mp3.wID = MPEGLAYER3_ID_MPEG;
  f.mp3.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
  f.mp3.nBlockSize = static_cast<WORD>(h.frameBytes);
  f.mp3.nFramesPerBlock = 1;
  f.mp3.nCodecDelay = 1393;
  f.pcm.wFormatTag = WAVE_FORMAT_PCM;
  f.pcm.nChannels = static_cast<WORD>(h.channels);
  f.pcm.nSamplesPerSec = static_cast<DWORD>(h.sampleRate);
  f.pcm.wBitsPerSample = 16;
  f.pcm.nBlockAlign = static_cast<WORD>(h.channels * 2);
  f.pcm.nAvgBytesPerSec = f.pcm.nSamplesPerSec * f.pcm.nBlockAlign;
  return f;
}

class AcmDecoder final : public FrameDecoder {
 public:
  explicit AcmDecoder(HACMSTREAM stream) : stream_(stream), out_(kOutputBytes) {}
  ~AcmDecoder() override { acmStreamClose(stream_, 0); }

  bool Decode(std::span<const uint8_t> frame, std::vector<int16_t>& pcm) override {
    in_.assign(frame.begin(), frame.end());
    const DWORD flags = first_ ? ACM_STREAMCONVERTF_START : 0;
    first_ = false;
    return Convert(flags, pcm);
  }

  bool Flush(std::vector<int16_t>& pcm) override {
    in_.assign(1, 0);
    return Convert(ACM_STREAMCONVERTF_END, pcm, /*empty=*/true);
  }

 private:
  bool Convert(DWORD flags, std::vector<int16_t>& pcm, bool empty = false) {
    ACMSTREAMHEADER h{};
    h.cbStruct = sizeof h;
    h.pbSrc = in_.data();
    h.cbSrcLength = static_cast<DWORD>(in_.size());
    h.pbDst = out_.data();
    h.cbDstLength = kOutputBytes;
    if (acmStreamPrepareHeader(stream_, &h, 0) != 0) return false;
    bool ok = true;
    if (empty) h.cbSrcLength = 0;
    for (int round = 0; round < 64; ++round) {
      if (acmStreamConvert(stream_, &h, flags) != 0) {
        ok = false;
        break;
      }
      const DWORD got = h.cbDstLengthUsed;
      const size_t at = pcm.size();
      pcm.resize(at + got / 2);
      if (got >= 2) std::memcpy(pcm.data() + at, out_.data(), got / 2 * 2);
      if (got == 0) break;
      // The rest the codec kept back comes with empty input.
      h.cbSrcLength = 0;
      flags &= ~static_cast<DWORD>(ACM_STREAMCONVERTF_START);
    }
    h.cbSrcLength = static_cast<DWORD>(in_.size());
    acmStreamUnprepareHeader(stream_, &h, 0);
    return ok;
  }

  HACMSTREAM stream_;
  std::vector<uint8_t> in_;
  std::vector<uint8_t> out_;
  bool first_ = true;
};

}  // namespace

bool DecoderAvailable() {
  FrameHeader probe;
  probe.sampleRate = 44100;
  probe.bitrateKbps = 128;
  probe.frameBytes = 417;
  Formats f = FormatsOf(probe);
  return acmStreamOpen(nullptr, nullptr, &f.mp3.wfx, &f.pcm, nullptr, 0, 0,
                       ACM_STREAMOPENF_QUERY) == 0;
}

std::unique_ptr<FrameDecoder> MakeFrameDecoder(const FrameHeader& format) {
  Formats f = FormatsOf(format);
  HACMSTREAM stream = nullptr;
  if (acmStreamOpen(&stream, nullptr, &f.mp3.wfx, &f.pcm, nullptr, 0, 0, 0) != 0) return nullptr;
  return std::make_unique<AcmDecoder>(stream);
}

}  // namespace mpegaudio
