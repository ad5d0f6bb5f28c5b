/*
 * Reads Layer III frame headers, ID3v2 tag sizes and the Xing, Info or VBRI information frame, and
 * turns LAME's delay and padding into the window of decoded samples to keep. ParseFrameHeader
 * fills the FrameHeader that ParseInfoFrame needs to find the Xing tag past the side information.
 * WindowOf then takes that result. Every read is checked against the span it was given.
 */
#include "mpegaudio/frame_parser.h"

#include <cstring>

namespace mpegaudio {
namespace {

// Index 0 (free format) and 15 are rejected before lookup, so their zero entries are never used.
constexpr int32_t kBitratesV1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                     112, 128, 160, 192, 224, 256, 320, 0};
constexpr int32_t kBitratesV2[16] = {0,  8,  16, 24,  32,  40,  48,  56,
                                     64, 80, 96, 112, 128, 144, 160, 0};
// MPEG-2 halves and MPEG-2.5 quarters these; index 1 in MPEG-2.5 gives 48000 / 4 = 12000 Hz.
constexpr int32_t kRatesV1[3] = {44100, 48000, 32000};

// Big-endian; the caller must have checked that four bytes are there.
uint32_t Be32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Bytes of side information after the header (and its check).
size_t SideInfoBytes(const FrameHeader& h) {
  // The Xing tag starts after this side information: 17 or 32 bytes for MPEG-1 mono or stereo, 9
  // or 17 for MPEG-2 and 2.5.
  if (h.version == 1) return h.channels == 1 ? 17 : 32;
  return h.channels == 1 ? 9 : 17;
}

}  // namespace

Result<FrameHeader> ParseFrameHeader(std::span<const uint8_t> bytes) {
  if (bytes.size() < kFrameHeaderBytes) return orbel::Error{"fewer than 4 bytes"};
  const uint8_t* b = bytes.data();
  // Sync is eleven set bits: all of byte 0 and the top three of byte 1.
  if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return orbel::Error{"no frame sync"};
  FrameHeader h;
  // The version bits read 0 for 2.5, 2 for 2, 3 for 1; 1 is reserved.
  switch ((b[1] >> 3) & 3) {
    case 0: h.version = 25; break;
    case 2: h.version = 2; break;
    case 3: h.version = 1; break;
    default: return orbel::Error{"reserved MPEG version"};
  }
  // A layer field of 1 is Layer III.
  if (((b[1] >> 1) & 3) != 1) return orbel::Error{"not Layer III"};
  // A protection bit of 0 means a 2-byte CRC follows the header.
  h.crc = (b[1] & 1) == 0;
  const int bitrateIndex = b[2] >> 4;
  const int rateIndex = (b[2] >> 2) & 3;
  if (bitrateIndex == 0) return orbel::Error{"free-format bitrate"};
  if (bitrateIndex == 15) return orbel::Error{"bad bitrate index"};
  if (rateIndex == 3) return orbel::Error{"reserved sampling rate"};
  if ((b[3] & 3) == 2) return orbel::Error{"reserved emphasis"};
  h.padding = (b[2] >> 1) & 1;
  h.channelMode = b[3] >> 6;
  h.channels = h.channelMode == 3 ? 1 : 2;
  h.bitrateKbps = (h.version == 1 ? kBitratesV1 : kBitratesV2)[bitrateIndex];
  h.sampleRate = kRatesV1[rateIndex] / (h.version == 1 ? 1 : h.version == 2 ? 2 : 4);
  // MPEG-1 at 128 kbit/s and 44100 Hz without padding: 144 * 128 * 1000 / 44100 = 417 bytes, with
  // integer division dropping the fraction.
  h.samplesPerFrame = h.version == 1 ? 1152 : 576;
  // Bytes per frame: samples / 8 bits * bitrate / rate, plus one padding byte.
  h.frameBytes =
      (h.samplesPerFrame / 8) * h.bitrateKbps * 1000 / h.sampleRate + (h.padding ? 1 : 0);
  return h;
}

// Bitrate, padding and channel mode may change between frames, so VBR and stereo/joint-stereo
// switches stay in one stream.
bool SameStream(const FrameHeader& a, const FrameHeader& b) {
  return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate &&
         a.channels == b.channels;
}

std::optional<size_t> Id3v2TagSize(std::span<const uint8_t> bytes) {
  if (bytes.size() < kId3v2HeaderBytes) return std::nullopt;
  const uint8_t* b = bytes.data();
  if (b[0] != 'I' || b[1] != 'D' || b[2] != '3') return std::nullopt;
  if (b[3] == 0xFF || b[4] == 0xFF) return std::nullopt;
  for (int i = 6; i < 10; ++i)
    if (b[i] & 0x80) return std::nullopt;  // sizes are "synchsafe": 7 bits a byte
  // Each byte carries 7 bits: 00 00 02 01 gives 2 << 7 | 1 = 257 body bytes, so 267 in all.
  const size_t body = size_t{b[6]} << 21 | size_t{b[7]} << 14 | size_t{b[8]} << 7 | b[9];
  // A footer repeats the 10-byte header after the body.
  const bool footer = (b[5] & 0x10) != 0;
  return kId3v2HeaderBytes + body + (footer ? kId3v2HeaderBytes : 0);
}

std::optional<InfoFrame> ParseInfoFrame(const FrameHeader& header, std::span<const uint8_t> frame) {
  // MPEG-1 stereo without CRC: 4 + 32 = 36.
  const size_t xingAt = kFrameHeaderBytes + (header.crc ? 2 : 0) + SideInfoBytes(header);
  const uint8_t* f = frame.data();
  InfoFrame info;
  if (frame.size() >= xingAt + 8 &&
      (std::memcmp(f + xingAt, "Xing", 4) == 0 || std::memcmp(f + xingAt, "Info", 4) == 0)) {
    const uint32_t flags = Be32(f + xingAt + 4);
    size_t at = xingAt + 8;
    if (flags & 1) {
      // A cut-off count still returns an information frame, so the frame is not played as audio.
      if (frame.size() < at + 4) return info;
      info.frames = Be32(f + at);
      at += 4;
    }
    // Fields present only by their flags are stepped over to reach a LAME tag.
    if (flags & 2) at += 4;    // bytes
    if (flags & 4) at += 100;  // seek table
    if (flags & 8) at += 4;    // quality
    // The LAME extension: a 9-byte encoder name, then at offset 21 twelve
    // bits of start delay and twelve of end padding.
    if (frame.size() >= at + 24 && std::memcmp(f + at, "LAME", 4) == 0) {
      const uint8_t* d = f + at + 21;
      // With d bytes 24 07 E0 the delay is 0x24 << 4 = 576 and the padding 0x7 << 8 | 0xE0 = 2016.
      info.encoderDelay = uint32_t{d[0]} << 4 | d[1] >> 4;
      info.encoderPadding = uint32_t{d[1] & 0x0Fu} << 8 | d[2];
    }
    return info;
  }
  // The Fraunhofer header, 32 bytes after the frame header.
  constexpr size_t kVbriAt = kFrameHeaderBytes + 32;
  if (frame.size() >= kVbriAt + 18 && std::memcmp(f + kVbriAt, "VBRI", 4) == 0) {
    // The VBRI frame count is at offset 14 of the tag, so 18 bytes must be there.
    info.frames = Be32(f + kVbriAt + 14);
    return info;
  }
  // Without any tag the frame is audio.
  return std::nullopt;
}

SampleWindow WindowOf(const std::optional<InfoFrame>& info, int32_t samplesPerFrame) {
  // mpg123's decoder delay, which gapless playback adds to the encoder's.
  constexpr int64_t kDecoderDelay = 529;
  SampleWindow w;
  // All three values are needed; otherwise begin stays 0 and end empty, the whole output.
  if (info && info->frames && info->encoderDelay && info->encoderPadding) {
    w.begin = *info->encoderDelay + kDecoderDelay;
    // With 100 frames of 1152, delay 576 and padding 1000: begin 1105, end 115200 - 1000 + 529 =
    // 114729.
    w.end = int64_t{*info->frames} * samplesPerFrame - *info->encoderPadding + kDecoderDelay;
    // Padding larger than the stream would put end before begin, so the window becomes empty.
    if (*w.end < w.begin) w.end = w.begin;
  }
  return w;
}

}  // namespace mpegaudio
