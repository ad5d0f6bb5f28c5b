// Our reading of MPEG audio bytes: frame headers, ID3v2 tags, information
// frames, and the frame reader over streams made of small synthetic frames
// (a header and a zero body), read a few bytes at a time so every buffer
// boundary is crossed. Damaged streams must give the frames that are whole
// and nothing else.
#include "mpegaudio/frame_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mpegaudio/frame_parser.h"

namespace mpegaudio {
namespace {

using Bytes = std::vector<uint8_t>;

// A header: version 1, 2 or 25; bitrate and rate indices as in the stream.
Bytes Header(int version, int bitrateIndex, int rateIndex, bool mono = false, bool padding = false,
             int layerBits = 1) {
  // Versions 1, 2 and 25 map to version bits 3, 2 and 0. Byte 1 holds the last three sync bits,
  // the version, layer bits (1 for Layer III) and a set protection bit for no CRC; byte 2 holds
  // bitrate index, rate index and padding; 0xC0 in byte 3 means mono. Header(1, 9, 0) gives FF FB
  // 90 00.
  const int versionBits = version == 1 ? 3 : version == 2 ? 2 : 0;
  return {0xFF, static_cast<uint8_t>(0xE0 | versionBits << 3 | layerBits << 1 | 1),
          static_cast<uint8_t>(bitrateIndex << 4 | rateIndex << 2 | (padding ? 2 : 0)),
          static_cast<uint8_t>(mono ? 0xC0 : 0x00)};
}

// A whole frame of that header with a zero body.
Bytes FrameOf(const Bytes& header) {
  // The header must parse, since its frameBytes sets the length; Header(1, 9, 0) gives 417 bytes.
  const Result<FrameHeader> h = ParseFrameHeader(header);
  Bytes f = header;
  f.resize(static_cast<size_t>(h->frameBytes), 0);
  return f;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// An ID3v2.4 tag of a 10-byte header, the body and an optional 10-byte footer. The size is split
// into four 7-bit groups, high first, so no size byte reaches 0x80; 300 becomes 0, 0, 2, 44.
Bytes Id3(size_t body, bool footer = false) {
  Bytes t = {'I',
             'D',
             '3',
             4,
             0,
             static_cast<uint8_t>(footer ? 0x10 : 0),
             static_cast<uint8_t>(body >> 21 & 0x7F),
             static_cast<uint8_t>(body >> 14 & 0x7F),
             static_cast<uint8_t>(body >> 7 & 0x7F),
             static_cast<uint8_t>(body & 0x7F)};
  // A body full of sync-like bytes, which must not count as frames.
  for (size_t i = 0; i < body; ++i) t.push_back(i % 2 ? 0xFB : 0xFF);
  if (footer) t.insert(t.end(), {'3', 'D', 'I', 4, 0, 0x10, 0, 0, 0, 0});
  return t;
}

// Gives at most 7 bytes a read, so frames and tags straddle reads.
class TrickleSource final : public ByteSource {
 public:
  explicit TrickleSource(Bytes bytes) : bytes_(std::move(bytes)) {}
  size_t Read(uint8_t* buffer, size_t size) override {
    // At most 7 bytes a read, and 0 at the end, which the reader must take as end of stream.
    const size_t n = std::min({size, size_t{7}, bytes_.size() - at_});
    if (n > 0) std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }
  bool SeekTo(int64_t offset) override {
    // Seeking to exactly the size is allowed and leaves the next read empty; any other
    // out-of-range offset fails and keeps the position.
    if (offset < 0 || static_cast<size_t>(offset) > bytes_.size()) return false;
    at_ = static_cast<size_t>(offset);
    return true;
  }

 private:
  Bytes bytes_;
  size_t at_ = 0;
};

// Drains the reader, checking each frame's length against its header's frameBytes, and returns
// each frame's start.
std::vector<int64_t> FrameOffsets(const Bytes& stream) {
  TrickleSource source(stream);
  FrameReader reader(source);
  std::vector<int64_t> offsets;
  while (const std::optional<Frame> f = reader.Next()) {
    EXPECT_EQ(f->bytes.size(), static_cast<size_t>(f->header.frameBytes));
    offsets.push_back(f->offset);
  }
  return offsets;
}

TEST(FrameHeader, ReadsEveryVersionAndRefusesWhatIsNotLayerThree) {
  struct Case {
    const char* name;
    Bytes bytes;
    int version, rate, kbps, channels, size, samples;
  };
  // Sizes follow 144 x bitrate / rate for MPEG-1 and 72 x bitrate / rate otherwise, plus one
  // padding byte: 144 x 320000 / 32000 + 1 = 1441, 72 x 64000 / 16000 = 288, 72 x 160000 / 12000 =
  // 960.
  const Case good[] = {
      {.name = "MPEG-1 128k 44.1k",
       .bytes = Header(1, 9, 0),
       .version = 1,
       .rate = 44100,
       .kbps = 128,
       .channels = 2,
       .size = 417,
       .samples = 1152},
      {.name = "MPEG-1 320k 32k padded",
       .bytes = Header(1, 14, 2, false, true),
       .version = 1,
       .rate = 32000,
       .kbps = 320,
       .channels = 2,
       .size = 1441,
       .samples = 1152},
      {.name = "MPEG-2 64k 16k mono",
       .bytes = Header(2, 8, 2, true),
       .version = 2,
       .rate = 16000,
       .kbps = 64,
       .channels = 1,
       .size = 288,
       .samples = 576},
      {.name = "MPEG-2.5 8k 8k",
       .bytes = Header(25, 1, 2, true),
       .version = 25,
       .rate = 8000,
       .kbps = 8,
       .channels = 1,
       .size = 72,
       .samples = 576},
      {.name = "MPEG-2.5 160k 12k",
       .bytes = Header(25, 14, 1),
       .version = 25,
       .rate = 12000,
       .kbps = 160,
       .channels = 2,
       .size = 960,
       .samples = 576},
  };
  for (const Case& c : good) {
    SCOPED_TRACE(c.name);
    const Result<FrameHeader> h = ParseFrameHeader(c.bytes);
    ASSERT_TRUE(h) << h.Message();
    EXPECT_EQ(h->version, c.version);
    EXPECT_EQ(h->sampleRate, c.rate);
    EXPECT_EQ(h->bitrateKbps, c.kbps);
    EXPECT_EQ(h->channels, c.channels);
    EXPECT_EQ(h->frameBytes, c.size);
    EXPECT_EQ(h->samplesPerFrame, c.samples);
  }
  Bytes reservedEmphasis = Header(1, 9, 0);
  // Sets emphasis, the low two bits of byte 3, to the reserved value 2.
  reservedEmphasis[3] |= 2;
  Bytes reservedVersion = Header(1, 9, 0);
  // 0xEB keeps sync, Layer III and no CRC but sets the version bits to the reserved 01.
  reservedVersion[1] = 0xEB;
  // Three bytes are too short, 0x7B clears a sync bit, layer bits 2 mean Layer II, bitrate index 0
  // is free format, and index 15 and rate index 3 are refused.
  const std::pair<const char*, Bytes> bad[] = {
      {"short", {0xFF, 0xFB, 0x90}},         {"no sync", {0xFF, 0x7B, 0x90, 0}},
      {"reserved version", reservedVersion}, {"Layer II", Header(1, 9, 0, false, false, 2)},
      {"free format", Header(1, 0, 0)},      {"bitrate 15", Header(1, 15, 0)},
      {"reserved rate", Header(1, 9, 3)},    {"reserved emphasis", reservedEmphasis},
  };
  for (const auto& [name, bytes] : bad) EXPECT_FALSE(ParseFrameHeader(bytes)) << name;
}

TEST(Id3v2, TagSizeCountsHeaderBodyAndFooter) {
  // 300 body bytes plus the 10-byte header give 310; a footer adds 10 more.
  EXPECT_EQ(Id3v2TagSize(Id3(300)), 310u);
  EXPECT_EQ(Id3v2TagSize(Id3(300, true)), 320u);
  Bytes notSynchsafe = Id3(0);
  // A synchsafe size byte never has its high bit set.
  notSynchsafe[8] = 0x80;
  EXPECT_FALSE(Id3v2TagSize(notSynchsafe));
  EXPECT_FALSE(Id3v2TagSize(Bytes{'I', 'D', '3', 4, 0}));
  EXPECT_FALSE(Id3v2TagSize(Header(1, 9, 0)));
}

TEST(InfoFrame, ReadsXingLameAndVbri) {
  // MPEG-1 stereo: "Xing" after 4 + 32 bytes; frames, then LAME's delays.
  Bytes frame = FrameOf(Header(1, 9, 0));
  const FrameHeader h = *ParseFrameHeader(frame);
  // Flags 0x00000001 announce a frame count, and the next four bytes give 0x102 = 258 frames; the
  // LAME tag follows at 48.
  std::memcpy(&frame[36], "Info\0\0\0\x01\0\0\x01\x02", 12);
  std::memcpy(&frame[48], "LAME3.100", 9);
  frame[48 + 21] = 0x24;  // delay 0x240 = 576, padding 0x0C8 = 200
  frame[48 + 22] = 0x00;
  frame[48 + 23] = 0xC8;
  const std::optional<InfoFrame> info = ParseInfoFrame(h, frame);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->frames, 258u);
  EXPECT_EQ(info->encoderDelay, 576u);
  EXPECT_EQ(info->encoderPadding, 200u);
  // begin is 576 + 529 = 1105 and end 258 x 1152 - 200 + 529 = 297545.
  const SampleWindow w = WindowOf(info, 1152);
  EXPECT_EQ(w.begin, 576 + 529);
  EXPECT_EQ(w.end, 258 * 1152 - 200 + 529);

  Bytes vbri = FrameOf(Header(1, 9, 0));
  // Placed at the same offset; the last four bytes give 0x10 = 16 frames, and WindowOf gives no
  // end for it.
  std::memcpy(&vbri[36], "VBRI\0\x01\0\0\0\0\0\0\0\0\0\0\0\x10", 18);
  EXPECT_EQ(ParseInfoFrame(h, vbri)->frames, 16u);
  EXPECT_FALSE(WindowOf(ParseInfoFrame(h, vbri), 1152).end);

  EXPECT_FALSE(ParseInfoFrame(h, FrameOf(Header(1, 9, 0))));
  // A tag cut short after its flags says nothing more.
  const std::optional<InfoFrame> cut = ParseInfoFrame(h, std::span(frame).subspan(0, 44));
  ASSERT_TRUE(cut);
  EXPECT_FALSE(cut->frames);
}

// What the reader takes from damaged and odd streams.
TEST(FrameReader, TakesWholeFramesOfOneStreamOnly) {
  const Bytes a = FrameOf(Header(1, 9, 0));               // 417 bytes
  const Bytes b = FrameOf(Header(1, 9, 0, false, true));  // 418, padded
  const Bytes other = FrameOf(Header(2, 8, 2, true));     // another format
  const Bytes junk = {0x00, 0xFF, 0xFB, 0x12, 0xFF, 0x47, 0x01};
  // It claims a 417-byte frame but another header follows 4 bytes later, so the reader must drop
  // it and start at 4.
  const Bytes lone = Header(1, 9, 0);  // a header without its frame
  struct Case {
    const char* name;
    Bytes stream;
    std::vector<int64_t> offsets;
  };
  // b is 418 bytes, so a, b, a start at 0, 417, 835; Id3(1000) is 1010 bytes, and Id3(50, true)
  // 70, giving 487; each 7-byte junk shifts later frames by 7, giving 424 and 848; other is 288
  // bytes, so the last a starts at 834 + 288 = 1122. A tag whose size bytes are all 0x7F claims
  // more than the stream holds, so nothing follows it.
  const Case cases[] = {
      {"empty", {}, {}},
      {"three frames", Join({a, b, a}), {0, 417, 835}},
      {"tag first", Join({Id3(1000), a, a}), {1010, 1427}},
      {"tag with footer between frames", Join({a, Id3(50, true), a}), {0, 487}},
      {"junk first and between", Join({junk, a, a, junk, a}), {7, 424, 848}},
      {"a false start: a header not followed by a frame", Join({lone, a, a}), {4, 421}},
      {"another format mid-stream is skipped", Join({a, a, other, a}), {0, 417, 1122}},
      {"last frame cut short", Join({a, a, Bytes(a.begin(), a.begin() + 200)}), {0, 417}},
      {"one frame, nothing after", a, {0}},
      {"one frame, the stream ends in a header", Join({a, {0xFF, 0xFB}}), {0}},
      {"a tag longer than the stream",
       Join({{'I', 'D', '3', 4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}, a, a}),
       {}},
      {"only sync bytes", Bytes(5000, 0xFF), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FrameOffsets(c.stream), c.offsets);
  }
}

TEST(FrameReader, PeekLeavesTheFrameAndRestartReadsAgain) {
  const Bytes a = FrameOf(Header(1, 9, 0));
  TrickleSource source(Join({Id3(20), a, a}));
  FrameReader reader(source);
  // Peek yields the frame after the 30-byte tag without consuming it, so Next returns the same
  // offset, and the one after is 30 + 417 = 447.
  ASSERT_EQ(reader.Peek()->offset, 30);
  EXPECT_EQ(reader.Next()->offset, 30);
  EXPECT_EQ(reader.Next()->offset, 447);
  EXPECT_FALSE(reader.Next());
  // The test rewinds the source itself before Restart(0).
  ASSERT_TRUE(source.SeekTo(0));
  reader.Restart(0);
  EXPECT_EQ(reader.Next()->offset, 30);
  ASSERT_TRUE(reader.Format());
  EXPECT_EQ(reader.Format()->sampleRate, 44100);
}

}  // namespace
}  // namespace mpegaudio
