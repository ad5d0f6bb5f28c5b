// Our reading of MPEG audio bytes: the 4-byte frame header, the ID3v2 tag
// that may stand before the frames, and the information frame ("Xing",
// "Info" or "VBRI") an encoder writes in place of the first frame, with the
// frame count and, from LAME, the samples of padding at both ends.
//
// Only MPEG-1, MPEG-2 and MPEG-2.5 Layer III with a bitrate from the table
// is accepted: free-format and Layers I and II read as not a frame, and the
// reader skips them like any other bytes that are not a frame. Every
// function takes the bytes it is given and reads no further.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/result.h"

namespace mpegaudio {

using orbel::Result;

struct FrameHeader {
  uint8_t version = 1;  // 1 MPEG-1, 2 MPEG-2, 25 MPEG-2.5
  uint8_t layer = 3;
  bool crc = false;  // a 16-bit check follows the header
  bool padding = false;
  int32_t bitrateKbps = 0;
  int32_t sampleRate = 0;
  uint8_t channelMode = 0;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
  int32_t channels = 2;
  int32_t frameBytes = 0;  // header included
  int32_t samplesPerFrame = 0;
};

constexpr size_t kFrameHeaderBytes = 4;

// The header at the start of bytes (4 needed).
Result<FrameHeader> ParseFrameHeader(std::span<const uint8_t> bytes);

// Frames of one stream share version, layer, sampling rate and channels; a
// frame that differs is not of the stream (the reader skips it).
bool SameStream(const FrameHeader& a, const FrameHeader& b);

constexpr size_t kId3v2HeaderBytes = 10;

// The whole size of an ID3v2 tag (header, body and footer) that starts at
// bytes (10 needed), or nothing when bytes do not start one.
std::optional<size_t> Id3v2TagSize(std::span<const uint8_t> bytes);

// What an information frame tells.
struct InfoFrame {
  std::optional<uint32_t> frames;  // audio frames after this one
  // From the LAME extension: samples the encoder added at the start and
  // at the end.
  std::optional<uint32_t> encoderDelay;
  std::optional<uint32_t> encoderPadding;
};

// The information in frame (the whole frame, header included), or nothing
// when it is an audio frame.
std::optional<InfoFrame> ParseInfoFrame(const FrameHeader& header, std::span<const uint8_t> frame);

// Which decoded samples are the stream's: [begin, end) of the decoder's
// output, counted in sample frames.
struct SampleWindow {
  int64_t begin = 0;
  std::optional<int64_t> end;
};

// The window an information frame asks for (mpg123's decoder delay of 529
// samples included, so the result is mpg123's gapless one), or the whole
// output without LAME's numbers.
SampleWindow WindowOf(const std::optional<InfoFrame>& info, int32_t samplesPerFrame);

}  // namespace mpegaudio
