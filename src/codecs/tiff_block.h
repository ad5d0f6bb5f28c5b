// Reading the directories of a TIFF block (a TIFF file, or the Exif payload
// of a JPEG, PNG or WebP file): the byte order, the magic number 42, the
// first directory's offset, then directories of 12-byte entries. Every read
// is bounds-checked; a damaged block gives no value, never a fault.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "codecs/byte_reader.h"

namespace orbel {

// Entries are (tag, type, count, value or the offset of a value longer than
// four bytes).
class TiffBlockReader {
 public:
  explicit TiffBlockReader(std::span<const uint8_t> block) : r_(block) {
    if (block.size() < 8) return;
    if (block[0] == 'I' && block[1] == 'I')
      r_ = ByteReader(block, ByteReader::Order::LittleEndian);
    else if (block[0] == 'M' && block[1] == 'M')
      r_ = ByteReader(block, ByteReader::Order::BigEndian);
    else
      return;
    if (r_.U16(2) == 42) first_ = r_.U32(4);
  }

  std::optional<uint32_t> FirstDirectory() const { return first_; }

  // The value of tag in the directory at ifd when it has one of the byte
  // types (1 byte an item); for a long, its number.
  std::optional<std::span<const uint8_t>> Bytes(uint32_t ifd, uint16_t tag) const {
    const std::optional<size_t> e = Entry(ifd, tag);
    if (!e) return std::nullopt;
    const std::optional<uint16_t> type = r_.U16(*e + 2);
    const std::optional<uint32_t> count = r_.U32(*e + 4);
    if (!type || !count || (*type != kByteType && *type != kAsciiType && *type != kUndefinedType))
      return std::nullopt;
    if (*count <= 4) return r_.Span(*e + 8, *count);
    const std::optional<uint32_t> at = r_.U32(*e + 8);
    return at ? r_.Span(*at, *count) : std::nullopt;
  }
  std::optional<uint32_t> Long(uint32_t ifd, uint16_t tag) const {
    const std::optional<size_t> e = Entry(ifd, tag);
    if (!e || r_.U16(*e + 2) != kLongType || r_.U32(*e + 4) != 1u) return std::nullopt;
    return r_.U32(*e + 8);
  }
  // The value of tag when it is one short.
  std::optional<uint16_t> Short(uint32_t ifd, uint16_t tag) const {
    const std::optional<size_t> e = Entry(ifd, tag);
    if (!e || r_.U16(*e + 2) != kShortType || r_.U32(*e + 4) != 1u) return std::nullopt;
    return r_.U16(*e + 8);
  }

 private:
  std::optional<size_t> Entry(uint32_t ifd, uint16_t tag) const {
    const std::optional<uint16_t> count = r_.U16(ifd);
    if (!count) return std::nullopt;
    for (uint32_t i = 0; i < *count; ++i) {
      const size_t e = size_t{ifd} + 2 + size_t{i} * 12;
      const std::optional<uint16_t> t = r_.U16(e);
      if (!t || !r_.Has(e, 12)) return std::nullopt;
      if (*t == tag) return e;
    }
    return std::nullopt;
  }

  static constexpr uint16_t kByteType = 1, kAsciiType = 2, kShortType = 3, kLongType = 4,
                            kUndefinedType = 7;

  ByteReader r_;
  std::optional<uint32_t> first_;
};

}  // namespace orbel
