#include "mpegaudio/frame_reader.h"

#include <algorithm>

namespace mpegaudio {
namespace {

constexpr size_t kChunk = 16384;

}  // namespace

bool FrameReader::Have(size_t n) {
  while (buffer_.size() - at_ < n) {
    if (ended_) return false;
    // Drop what has been read before the buffer grows.
    if (at_ > 0 && at_ >= buffer_.size() / 2) {
      buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(at_));
      bufferAt_ += static_cast<int64_t>(at_);
      at_ = 0;
    }
    const size_t old = buffer_.size();
    const size_t want = std::max(kChunk, n - (old - at_));
    buffer_.resize(old + want);
    const size_t got = source_->Read(buffer_.data() + old, want);
    buffer_.resize(old + got);
    if (got == 0) ended_ = true;
  }
  return true;
}

void FrameReader::Skip(size_t n) {
  // A tag may be longer than the buffer: read past it in chunks.
  while (n > 0) {
    const size_t here = std::min(n, buffer_.size() - at_);
    at_ += here;
    n -= here;
    if (n > 0 && !Have(1)) return;
  }
}

std::optional<Frame> FrameReader::Peek() {
  if (!peeked_) peeked_ = Next();
  return peeked_;
}

std::optional<Frame> FrameReader::Next() {
  if (peeked_) {
    std::optional<Frame> f = std::move(peeked_);
    peeked_.reset();
    return f;
  }
  for (;;) {
    if (!Have(kFrameHeaderBytes)) return std::nullopt;
    const auto here = [&] {
      return std::span<const uint8_t>(buffer_.data() + at_, buffer_.size() - at_);
    };
    if (Have(kId3v2HeaderBytes)) {
      if (const std::optional<size_t> tag = Id3v2TagSize(here())) {
        Skip(*tag);
        continue;
      }
    }
    const Result<FrameHeader> header = ParseFrameHeader(here());
    if (!header || (format_ && !SameStream(*format_, *header))) {
      Skip(1);
      continue;
    }
    const size_t size = static_cast<size_t>(header->frameBytes);
    if (!format_) {
      // The first frame counts only when the next frame of the same format
      // follows it, or a tag, or the stream ends right after it.
      if (Have(size + kFrameHeaderBytes)) {
        const bool tagFollows =
            Have(size + kId3v2HeaderBytes) && Id3v2TagSize(here().subspan(size)).has_value();
        const Result<FrameHeader> next = ParseFrameHeader(here().subspan(size));
        if (!tagFollows && (!next || !SameStream(*header, *next))) {
          Skip(1);
          continue;
        }
      } else if (!Have(size)) {
        return std::nullopt;  // cut short by the end
      }
      format_ = *header;
    }
    if (!Have(size)) return std::nullopt;  // cut short by the end
    Frame frame{*header, here().subspan(0, size), bufferAt_ + static_cast<int64_t>(at_)};
    at_ += size;
    return frame;
  }
}

void FrameReader::Restart(int64_t offset) {
  buffer_.clear();
  at_ = 0;
  bufferAt_ = offset;
  ended_ = false;
  peeked_.reset();
}

}  // namespace mpegaudio
