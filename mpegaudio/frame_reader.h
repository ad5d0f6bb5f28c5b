// Reads the frames of an MPEG audio stream from a byte source, one at a
// time, the way a damaged file is best played: ID3v2 tags are skipped
// wherever they stand, and so is every byte that does not start a frame of
// the stream. The first frame is taken only when the next one follows it
// (or a tag, or the stream ends there), so stray sync bytes in a tag or in junk do
// not fix a wrong format; after that, frames of another format are skipped
// as junk. A frame cut short by the end of the stream is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "mpegaudio/frame_parser.h"

namespace mpegaudio {

// Where the bytes come from: a file, or the caller's stream callbacks.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to size bytes into buffer; 0 at the end. A read error also reads as
  // the end, and Failed says so.
  virtual size_t Read(uint8_t* buffer, size_t size) = 0;
  // Back to byte offset (0: the start); false when the source cannot go
  // there.
  virtual bool SeekTo(int64_t offset) = 0;
  virtual bool Failed() const { return false; }
};

struct Frame {
  FrameHeader header;
  std::span<const uint8_t> bytes;  // valid until the next call on the reader
  int64_t offset = 0;              // in the stream
};

class FrameReader {
 public:
  explicit FrameReader(ByteSource& source) : source_(&source) {}

  // The next frame, or nothing at the end of the stream.
  std::optional<Frame> Next();
  // The frame Next would give, left in place.
  std::optional<Frame> Peek();
  // Starts again at offset, after the source has been moved there. The
  // format found stays fixed.
  void Restart(int64_t offset);
  // The format of the stream once its first frame is found.
  const std::optional<FrameHeader>& Format() const { return format_; }

 private:
  // Makes sure n bytes from the read position are buffered; false when
  // the stream ends first.
  bool Have(size_t n);
  void Skip(size_t n);

  ByteSource* source_;
  std::vector<uint8_t> buffer_;
  size_t at_ = 0;         // read position in buffer_
  int64_t bufferAt_ = 0;  // stream offset of buffer_[0]
  bool ended_ = false;    // the source gave its last byte
  std::optional<FrameHeader> format_;
  std::optional<Frame> peeked_;
};

}  // namespace mpegaudio
