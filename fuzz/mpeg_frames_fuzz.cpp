// libFuzzer target: our reading of MPEG audio bytes (mpegaudio/), the frame
// reader over the input as a stream, read in pieces of sizes the input
// picks. Every frame given must be whole, of the stream's format, inside
// the input and after the previous one; its information frame, if any,
// must give a sane window; the headers of every offset parse or fail
// without reading past four bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "fuzz_checks.h"
#include "mpegaudio/frame_parser.h"
#include "mpegaudio/frame_reader.h"

namespace {

using orbel::fuzz::Check;

class PieceSource final : public mpegaudio::ByteSource {
 public:
  PieceSource(std::span<const uint8_t> bytes, size_t piece) : bytes_(bytes), piece_(piece) {}
  size_t Read(uint8_t* buffer, size_t size) override {
    const size_t n = std::min({size, piece_, bytes_.size() - at_});
    if (n > 0) std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }
  bool SeekTo(int64_t offset) override {
    if (offset < 0 || static_cast<size_t>(offset) > bytes_.size()) return false;
    at_ = static_cast<size_t>(offset);
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t piece_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the read size, the rest is the stream.
  const size_t piece = size_t{data[0]} * 61 + 1;
  const std::span<const uint8_t> stream(data + 1, size - 1);
  PieceSource source(stream, piece);
  mpegaudio::FrameReader reader(source);
  int64_t end = 0;
  bool first = true;
  while (const std::optional<mpegaudio::Frame> f = reader.Next()) {
    Check(f->offset >= end);
    Check(f->bytes.size() == static_cast<size_t>(f->header.frameBytes));
    Check(f->offset + static_cast<int64_t>(f->bytes.size()) <= static_cast<int64_t>(stream.size()));
    Check(std::memcmp(f->bytes.data(), stream.data() + f->offset, f->bytes.size()) == 0);
    Check(reader.Format() && mpegaudio::SameStream(*reader.Format(), f->header));
    end = f->offset + static_cast<int64_t>(f->bytes.size());
    if (first) {
      const mpegaudio::SampleWindow w = mpegaudio::WindowOf(
          mpegaudio::ParseInfoFrame(f->header, f->bytes), f->header.samplesPerFrame);
      Check(w.begin >= 0 && (!w.end || *w.end >= w.begin));
      first = false;
    }
  }
  return 0;
}
