// ByteReader: fixed-size numbers read at an offset of a picture file held in
// memory, every read checked against the bytes there are.
//
// A read that does not fit gives no value (std::nullopt), so a header cut
// short can never be read past its end. Picture files are little-endian,
// save for the parts that come from other formats (JPEG segment lengths,
// Exif blocks written "MM", PNG headers): those readers are big-endian.
//
// LoadLe16 and LoadLe32 are the unchecked loads for inner loops over pixel
// rows whose whole extent was checked once before the loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orbel {

inline uint16_t LoadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t LoadLe32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

class ByteReader {
 public:
  enum class Order : uint8_t { LittleEndian, BigEndian };

  explicit ByteReader(std::span<const uint8_t> bytes, Order order = Order::LittleEndian)
      : bytes_(bytes), order_(order) {}

  std::span<const uint8_t> Bytes() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }
  // Whether n bytes from at lie within the bytes (no overflow for any at, n).
  bool Has(size_t at, size_t n) const { return at <= bytes_.size() && n <= bytes_.size() - at; }
  // The n bytes from at, when they are all there.
  std::optional<std::span<const uint8_t>> Span(size_t at, size_t n) const {
    if (!Has(at, n)) return std::nullopt;
    return bytes_.subspan(at, n);
  }

  std::optional<uint8_t> U8(size_t at) const { return Read<uint8_t>(at); }
  std::optional<uint16_t> U16(size_t at) const { return Read<uint16_t>(at); }
  std::optional<uint32_t> U32(size_t at) const { return Read<uint32_t>(at); }
  std::optional<int16_t> I16(size_t at) const {
    const auto v = U16(at);
    return v ? std::optional<int16_t>(static_cast<int16_t>(*v)) : std::nullopt;
  }
  std::optional<int32_t> I32(size_t at) const {
    const auto v = U32(at);
    return v ? std::optional<int32_t>(static_cast<int32_t>(*v)) : std::nullopt;
  }

 private:
  template <typename T>
  std::optional<T> Read(size_t at) const {
    if (!Has(at, sizeof(T))) return std::nullopt;
    uint32_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
      const size_t from = order_ == Order::LittleEndian ? sizeof(T) - 1 - i : i;
      v = v << 8 | bytes_[at + from];
    }
    return static_cast<T>(v);
  }

  std::span<const uint8_t> bytes_;
  Order order_;
};

}  // namespace orbel
