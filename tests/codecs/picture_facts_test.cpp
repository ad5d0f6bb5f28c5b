// What picture files tell about themselves for captions: the date taken
// and the title, from Exif blocks in JPEG, PNG, WebP and TIFF files and from
// a PNG's own text, in the encodings cameras and programs write; damaged
// and cut files give nothing rather than anything read out of bounds.
#include "codecs/picture_facts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs/codec_fixtures.h"

namespace orbel {
namespace {

using orbel::testing::Cut;
using orbel::testing::ExifBlockOf;
using orbel::testing::ExifField;
using orbel::testing::ExifText;
using orbel::testing::PictureBytes;
using orbel::testing::WithExifSegment;

// Tags the cases write: the description, DateTime, DateTimeOriginal and XPTitle. The dated cases
// set DateTime and DateTimeOriginal to different times so that the expected time shows which one
// was read.
constexpr uint16_t kDescription = 0x010E, kDateTime = 0x0132, kOriginal = 0x9003, kXpTitle = 0x9C9B;
// Field types for the entries. kShort is used only to give a date text the wrong type, and
// kUndefined to carry a title that is not typed as ASCII.
constexpr uint16_t kByte = 1, kAscii = 2, kUndefined = 7, kShort = 3;

// Writes each UTF-16 code unit low byte first, then a two-byte zero terminator, e.g. u"ab" gives
// 61 00 62 00 00 00. A character beyond U+FFFF is already a surrogate pair in the string, so
// U+1F30A becomes four bytes. A lone surrogate is copied unchanged, which the lone-surrogate case
// needs.
std::vector<uint8_t> Utf16Le(std::u16string_view s) {
  std::vector<uint8_t> v;
  for (const char16_t c : s)
    v.insert(v.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8)});
  v.insert(v.end(), {0, 0});
  return v;
}

// A PNG file: signature, then chunks (type, data), CRCs left zero.
std::vector<uint8_t> Png(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
  // The eight-byte PNG signature; every chunk follows it directly.
  std::vector<uint8_t> f = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const auto& [type, data] : chunks) {
    // The length is written big-endian and counts only the data, not the type or the CRC.
    const auto n = static_cast<uint32_t>(data.size());
    f.insert(f.end(), {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                       static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
    f.insert(f.end(), type.begin(), type.end());
    f.insert(f.end(), data.begin(), data.end());
    // The CRC stays zero, so the PNG cases expect results from chunks whose CRCs do not match
    // their data.
    f.insert(f.end(), {0, 0, 0, 0});
  }
  return f;
}

// Callers pass a string_view with an explicit length so that embedded NULs survive. For example,
// "Title\0Ni\xf1o" with length 10 keeps both parts around the NUL separator.
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// The time "2019:06:22 14:05:09" parsed into its fields. Every case that expects a date expects
// this one.
constexpr CivilTime kWedding{2019, 6, 22, 14, 5, 9};

TEST(PictureFacts, TableOfFiles) {
  const std::vector<uint8_t> jpeg = PictureBytes("gradient.jpg");
  // DateTime says 2020 and DateTimeOriginal says 2019, so getting kWedding proves the original
  // date wins when both are valid.
  const std::vector<uint8_t> dated =
      ExifBlockOf({{kDateTime, kAscii, ExifText("2020:01:02 03:04:05")},
                   {kDescription, kAscii, ExifText("Wedding")}},
                  {{kOriginal, kAscii, ExifText("2019:06:22 14:05:09")}});
  // The same block behind the six bytes "Exif\0\0", which the PNG eXIf case expects the reader to
  // skip.
  std::vector<uint8_t> eXIfWithPrefix = Bytes(std::string_view("Exif\0\0", 6));
  eXIfWithPrefix.insert(eXIfWithPrefix.end(), dated.begin(), dated.end());
  // This is longer than kMaxTitleChars, so the expected title is exactly kMaxTitleChars x's.
  const std::string longTitle(300, 'x');
  struct Case {
    const char* what;
    PictureKind kind;
    std::vector<uint8_t> file;
    std::optional<CivilTime> taken;
    std::string title;
  };
  // An empty taken means no date is expected, and an empty title means no title. The last case
  // passes a JPEG that holds Exif but labels it Gif, and still expects nothing, so the kind
  // argument decides what is parsed.
  const Case cases[] = {
      {"a JPEG without Exif", PictureKind::Jpeg, jpeg, {}, ""},
      {"DateTimeOriginal before DateTime", PictureKind::Jpeg, WithExifSegment(jpeg, dated),
       kWedding, "Wedding"},
      {"Motorola byte order", PictureKind::Jpeg,
       WithExifSegment(
           jpeg, ExifBlockOf({{kDateTime, kAscii, ExifText("2019:06:22 14:05:09")}}, {}, false)),
       kWedding, ""},
      {"DateTime when there is no original date", PictureKind::Jpeg,
       WithExifSegment(jpeg, ExifBlockOf({{kDateTime, kAscii, ExifText("2019:06:22 14:05:09")}})),
       kWedding, ""},
      {"an original date of zeros falls back to DateTime", PictureKind::Jpeg,
       WithExifSegment(jpeg, ExifBlockOf({{kDateTime, kAscii, ExifText("2019:06:22 14:05:09")}},
                                         {{kOriginal, kAscii, ExifText("0000:00:00 00:00:00")}})),
       kWedding, ""},
      {"blank, impossible and malformed dates",
       PictureKind::Jpeg,
       WithExifSegment(jpeg, ExifBlockOf({{kDateTime, kAscii, ExifText("2019:02:29 10:00:00")}},
                                         {{kOriginal, kAscii, ExifText("    :  :     :  :  ")}})),
       {},
       ""},
      {"a date not ended by NUL, and of another type", PictureKind::Jpeg,
       WithExifSegment(jpeg,
                       ExifBlockOf({{kDateTime, kShort, ExifText("2019:06:22 14:05:09")}},
                                   {{kOriginal, kAscii, ExifText("2019:06:22 14:05:09", false)}})),
       kWedding, ""},
      {"a date with more after it",
       PictureKind::Jpeg,
       WithExifSegment(jpeg, ExifBlockOf({{kDateTime, kAscii, ExifText("2019:06:22 14:05:09Z")}})),
       {},
       ""},
      {"a Latin-1 description turns into UTF-8",
       PictureKind::Jpeg,
       WithExifSegment(jpeg, ExifBlockOf({{kDescription, kAscii, ExifText("Caf\xe9")}})),
       {},
       "Caf\xc3\xa9"},
      {"a UTF-8 description stays",
       PictureKind::Jpeg,
       WithExifSegment(jpeg,
                       ExifBlockOf({{kDescription, kAscii, ExifText("\xe6\x9d\xb1\xe4\xba\xac")}})),
       {},
       "\xe6\x9d\xb1\xe4\xba\xac"},
      {"control characters and blanks",
       PictureKind::Jpeg,
       WithExifSegment(jpeg, ExifBlockOf({{kDescription, kAscii, ExifText("  two\r\nlines\t ")}})),
       {},
       "two  lines"},
      {"a blank description gives way to XPTitle",
       PictureKind::Jpeg,
       WithExifSegment(jpeg, ExifBlockOf({{kDescription, kAscii, ExifText("   ")},
                                          {kXpTitle, kByte, Utf16Le(u"Beach \U0001F30A")}})),
       {},
       "Beach \xf0\x9f\x8c\x8a"},
      {"a lone surrogate in XPTitle",
       PictureKind::Jpeg,
       WithExifSegment(jpeg, ExifBlockOf({{kXpTitle, kByte, Utf16Le(u"a\xd800z")}})),
       {},
       "a\xef\xbf\xbdz"},
      {"a long title is cut",
       PictureKind::Jpeg,
       WithExifSegment(jpeg, ExifBlockOf({{kDescription, kUndefined, ExifText(longTitle)}})),
       {},
       std::string(kMaxTitleChars, 'x')},
      {"a PNG eXIf block", PictureKind::Png, Png({{"IHDR", {}}, {"eXIf", eXIfWithPrefix}}),
       kWedding, "Wedding"},
      {"a PNG tEXt title in Latin-1",
       PictureKind::Png,
       Png({{"tEXt", Bytes(std::string_view("Title\0Ni\xf1o", 10))}}),
       {},
       "Ni\xc3\xb1o"},
      {"a PNG iTXt title in UTF-8",
       PictureKind::Png,
       Png({{"iTXt", Bytes(std::string_view("Title\0\0\0en\0Titel\0Ni\xc3\xb1o", 22))}}),
       {},
       "Ni\xc3\xb1o"},
      {"a compressed iTXt and other keywords are passed over",
       PictureKind::Png,
       Png({{"iTXt", Bytes(std::string_view("Title\0\1\0\0\0x", 11))},
            {"tEXt", Bytes(std::string_view("Author\0Me", 9))}}),
       {},
       ""},
      {"text after IEND",
       PictureKind::Png,
       Png({{"IEND", {}}, {"tEXt", Bytes(std::string_view("Title\0Late", 10))}}),
       {},
       ""},
      {"a TIFF file's own directory", PictureKind::Tiff, dated, kWedding, "Wedding"},
      {"kinds without Exif", PictureKind::Gif, WithExifSegment(jpeg, dated), {}, ""},
  };
  // Each case checks both the date and the title, so a wrong value in either field fails with the
  // case's description.
  for (const Case& c : cases) {
    const PictureFacts f = ReadPictureFacts(c.kind, c.file);
    EXPECT_EQ(f.Taken, c.taken) << c.what;
    EXPECT_EQ(f.Title, c.title) << c.what;
  }
}

TEST(PictureFacts, FilesCutAnywhereGiveWhatTheyStillHold) {
  // The file holds a description, an XPTitle and an original date, so a cut can leave none, some
  // or all of them readable.
  const std::vector<uint8_t> file = WithExifSegment(
      PictureBytes("gradient.jpg"),
      ExifBlockOf(
          {{kDescription, kAscii, ExifText("Wedding")}, {kXpTitle, kByte, Utf16Le(u"Beach")}},
          {{kOriginal, kAscii, ExifText("2019:06:22 14:05:09")}}));
  // Every cut is read within its bytes (the sanitizer builds watch) and
  // gives either nothing or the real values.
  for (size_t keep = 0; keep < 200; ++keep) {
    // Only the first 200 bytes are tried as cut points, from an empty file upward.
    const PictureFacts f = ReadPictureFacts(PictureKind::Jpeg, Cut(file, keep));
    // A cut date must never parse into a different time: it is either absent or the full wedding
    // time.
    EXPECT_TRUE(!f.Taken || *f.Taken == kWedding) << keep;
    // A cut inside a text must not yield a shortened title such as "Wed". The title is empty or
    // one of the two complete ones.
    EXPECT_TRUE(f.Title.empty() || f.Title == "Wedding" || f.Title == "Beach") << keep;
  }
}

}  // namespace
}  // namespace orbel
