/*
 * Pulls a capture time and a caption title out of picture bytes without decoding any pixels.
 * ReadPictureFacts finds the Exif block for the file's kind and hands it to ExifBlockFacts.
 * ExifBlockFacts reads tags through TiffBlockReader, turning dates into CivilTime with
 * ParseExifDate and text into a title with CaptionSafeText. A PNG with no Exif title falls back to
 * its own Title chunk. Missing or damaged data gives an empty value, never an error.
 */
#include "codecs/picture_facts.h"

#include <cstring>
#include <string_view>

#include "base/text_encoding.h"
#include "codecs/byte_reader.h"
#include "codecs/exif_orientation.h"
#include "codecs/tiff_block.h"

namespace orbel {
namespace {

// Tag numbers: XPTitle and the first two tags here are read from the first directory, and
// DateTimeOriginal from the directory that kExifDirectory points to.
constexpr uint16_t kImageDescription = 0x010E;
constexpr uint16_t kDateTime = 0x0132;
constexpr uint16_t kExifDirectory = 0x8769;
constexpr uint16_t kXpTitle = 0x9C9B;
constexpr uint16_t kDateTimeOriginal = 0x9003;

// UTF-16LE up to its first NUL as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16LeToUtf8(std::span<const uint8_t> bytes) {
  std::u32string out;
  // The i + 1 < size test stops before a trailing odd byte, so that byte is dropped.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t c = bytes[i] | char32_t{bytes[i + 1]} << 8;
    if (c == 0) break;
    // A high surrogate followed by a low one joins into one code point. D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600, and i then skips the low half.
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = bytes[i + 2] | char32_t{bytes[i + 3]} << 8;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    // This is reached by a high surrogate with no low one after it, or by a low surrogate on its
    // own.
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    out.push_back(c);
  }
  return EncodeUtf8(out);
}

std::string_view AsText(std::span<const uint8_t> bytes) {
  const auto* p = reinterpret_cast<const char*>(bytes.data());
  // An Exif text ends at its NUL.
  const std::string_view all(p, bytes.size());
  // With no NUL, find gives npos and substr keeps the whole span.
  return all.substr(0, all.find('\0'));
}

// Latin-1 (a PNG tEXt) as UTF-8.
std::string Latin1ToUtf8(std::string_view text) {
  std::u32string out;
  for (const char c : text) out.push_back(static_cast<unsigned char>(c));
  return EncodeUtf8(out);
}

// The "Title" text of a PNG: tEXt (Latin-1) or an uncompressed iTXt (UTF-8);
// empty when there is none before IEND.
std::string PngTitle(std::span<const uint8_t> file) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return {};
  const ByteReader r(file, ByteReader::Order::BigEndian);
  static constexpr std::string_view kTitle("Title\0", 6);
  // The loop needs 12 bytes at at, so the length read is in bounds. The 12 cover the length, type
  // and CRC fields. A chunk whose data runs past the end stops the search with no title.
  for (size_t at = 8; r.Has(at, 12);) {
    const uint32_t len = *r.U32(at);
    const std::optional<std::span<const uint8_t>> data = r.Span(at + 8, len);
    if (!data) return {};
    const std::string_view type(reinterpret_cast<const char*>(file.data() + at + 4), 4);
    const std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
    if (type == "IEND") return {};
    // The keyword must be exactly Title followed by its NUL separator, so a keyword such as Titles
    // does not match.
    if (text.starts_with(kTitle)) {
      const std::string_view rest = text.substr(kTitle.size());
      if (type == "tEXt") return CaptionSafeText(Latin1ToUtf8(rest));
      // iTXt: compression flag and method, language tag, translated
      // keyword, each tag ended by NUL, then the text.
      if (type == "iTXt" && rest.size() >= 2 && rest[0] == 0) {
        const size_t language = rest.find('\0', 2);
        const size_t translated =
            language == std::string_view::npos ? language : rest.find('\0', language + 1);
        if (translated != std::string_view::npos) {
          const std::string_view value = rest.substr(translated + 1);
          // Text that is not valid UTF-8 is skipped, and the search goes on to later chunks.
          if (IsValidUtf8(value)) return CaptionSafeText(value);
        }
      }
    }
    at += size_t{12} + len;
  }
  return {};
}

}  // namespace

std::optional<CivilTime> ParseExifDate(std::span<const uint8_t> text) {
  const std::string_view s = AsText(text);
  // AsText has already cut at the first NUL, so a trailing NUL passes, but any other byte past the
  // 19 characters fails.
  if (s.size() != 19) return std::nullopt;
  static constexpr std::string_view kShape = "dddd:dd:dd dd:dd:dd";
  for (size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = s[i] >= '0' && s[i] <= '9';
    // Each 'd' position must hold an ASCII digit and every other position the exact separator, so
    // blanks fail here.
    if (kShape[i] == 'd' ? !digit : s[i] != kShape[i]) return std::nullopt;
  }
  const auto num = [&](size_t at, size_t n) {
    int32_t v = 0;
    for (size_t i = 0; i < n; ++i) v = v * 10 + (s[at + i] - '0');
    return v;
  };
  // The fields come from fixed offsets: year 0-3, month 5-6, day 8-9, hour 11-12, minute 14-15,
  // second 17-18. Whether they form a real moment is left to ValidCivilTime.
  return ValidCivilTime({num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2)});
}

std::string CaptionSafeText(std::string_view text) {
  std::u32string chars = DecodeText(text);
  for (char32_t& c : chars)
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) c = U' ';
  const size_t first = chars.find_first_not_of(U' ');
  if (first == std::u32string::npos) return {};
  chars = chars.substr(first, chars.find_last_not_of(U' ') - first + 1);
  // The limit counts code points, not UTF-8 bytes, so 250 characters become the first 200 and no
  // encoded character is split.
  if (chars.size() > kMaxTitleChars) chars.resize(kMaxTitleChars);
  return EncodeUtf8(chars);
}

PictureFacts ExifBlockFacts(std::span<const uint8_t> block) {
  PictureFacts facts;
  const TiffBlockReader tiff(block);
  const std::optional<uint32_t> ifd0 = tiff.FirstDirectory();
  if (!ifd0) return facts;
  // The Exif directory's date wins. The first directory's DateTime is used when that date is
  // missing or fails to parse.
  if (const std::optional<uint32_t> exif = tiff.Long(*ifd0, kExifDirectory))
    if (const auto original = tiff.Bytes(*exif, kDateTimeOriginal))
      facts.Taken = ParseExifDate(*original);
  if (!facts.Taken)
    if (const auto dateTime = tiff.Bytes(*ifd0, kDateTime)) facts.Taken = ParseExifDate(*dateTime);
  if (const auto description = tiff.Bytes(*ifd0, kImageDescription))
    facts.Title = CaptionSafeText(AsText(*description));
  // An ImageDescription that is missing, or that cleans down to nothing, lets XPTitle in.
  if (facts.Title.empty())
    if (const auto xpTitle = tiff.Bytes(*ifd0, kXpTitle))
      facts.Title = CaptionSafeText(Utf16LeToUtf8(*xpTitle));
  return facts;
}

PictureFacts ReadPictureFacts(PictureKind kind, std::span<const uint8_t> file) {
  std::optional<std::span<const uint8_t>> block;
  switch (kind) {
    case PictureKind::Jpeg: block = JpegExifBlock(file); break;
    case PictureKind::Png: block = PngExifBlock(file); break;
    case PictureKind::WebP: block = WebpExifBlock(file); break;
    // A TIFF file is the TIFF structure itself, so it is read whole.
    case PictureKind::Tiff: block = file; break;
    default: return {};
  }
  PictureFacts facts = block ? ExifBlockFacts(*block) : PictureFacts{};
  // A non-empty Exif title takes precedence over the PNG text chunks.
  if (kind == PictureKind::Png && facts.Title.empty()) facts.Title = PngTitle(file);
  return facts;
}

}  // namespace orbel
