/*
 * Packs named byte strings into one zip archive held in memory. For each entry it computes a
 * CRC-32, tries raw deflate, and keeps the deflated bytes only when they are shorter. It writes
 * the local header and data into out while collecting the matching central-directory header in
 * central; one lambda writes both headers, so their fields agree. After the loop, the central
 * directory and the end record that points to it are appended. Sizes and offsets are 32-bit, so
 * each is checked against that limit before it is written.
 */
#include "zip_writer.h"

#include <zlib.h>

#include <cstdint>
#include <limits>

namespace orbeltool {

namespace {

// Zip fields are little-endian: Put16 with 0x1234 appends 0x34 and then 0x12, and Put32 writes its
// low half first.
void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Raw deflate (no zlib header), as a zip entry holds it; empty on failure.
std::string Deflate(const std::string& in) {
  z_stream z{};
  // The arguments are level 9, negative window bits -15 to get raw deflate with a 32 KiB window
  // and no header or checksum, and memLevel 9.
  if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // deflateBound gives enough room for a single Z_FINISH call to complete; any other return code
  // counts as failure.
  std::string out(deflateBound(&z, in.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return rc == Z_STREAM_END ? out : std::string();
}

}  // namespace

orbel::Result<std::string> ZipArchive(const std::vector<ZipEntry>& entries) {
  constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
  if (entries.size() >= 0xFFFF) return orbel::Error{"more files than a zip archive holds"};
  std::string out, central;
  // 1 January 2000, midnight: a fixed time, so the same saver packs the same.
  constexpr uint32_t kDosTime = 0, kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
  for (const ZipEntry& e : entries) {
    if (e.Bytes.size() >= kMax || out.size() >= kMax || e.Name.size() >= 0xFFFF)
      return orbel::Error{"'" + e.Name + "' does not fit a zip archive"};
    const uint32_t crc = static_cast<uint32_t>(crc32(
        0, reinterpret_cast<const Bytef*>(e.Bytes.data()), static_cast<uInt>(e.Bytes.size())));
    std::string packed = Deflate(e.Bytes);
    // A failed deflate (empty) or one that is no smaller keeps the entry stored with method 0. An
    // empty file is therefore always stored.
    const bool deflated = !packed.empty() && packed.size() < e.Bytes.size();
    const std::string& data = deflated ? packed : e.Bytes;
    // The offset is taken before the local header is written, because the central record must
    // point at that header.
    const uint32_t offset = static_cast<uint32_t>(out.size());
    auto header = [&](std::string& to, bool centralHeader) {
      Put32(to, centralHeader ? 0x02014b50 : 0x04034b50);
      if (centralHeader) Put16(to, 20);  // made by: version 2.0
      Put16(to, 20);                     // needed to extract: version 2.0
      Put16(to, 0);                      // flags
      Put16(to, deflated ? 8 : 0);
      Put16(to, kDosTime);
      Put16(to, kDosDate);
      Put32(to, crc);
      Put32(to, static_cast<uint32_t>(data.size()));
      Put32(to, static_cast<uint32_t>(e.Bytes.size()));
      Put16(to, static_cast<uint32_t>(e.Name.size()));
      Put16(to, 0);  // extra field
      if (centralHeader) {
        Put16(to, 0);  // comment
        Put16(to, 0);  // disk
        Put16(to, 0);  // internal attributes
        Put32(to, 0);  // external attributes
        Put32(to, offset);
      }
      to += e.Name;
    };
    header(out, false);
    out += data;
    header(central, true);
  }
  // The total is checked before centralAt and the directory size are narrowed to 32 bits.
  if (out.size() + central.size() >= kMax) return orbel::Error{"the archive passes 4 GiB"};
  const uint32_t centralAt = static_cast<uint32_t>(out.size());
  out += central;
  // This is the end-of-central-directory record: disk numbers 0, the entry count for this disk and
  // in total, the directory's size and offset, and a comment length of 0.
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put32(out, static_cast<uint32_t>(central.size()));
  Put32(out, centralAt);
  Put16(out, 0);
  return out;
}

}  // namespace orbeltool
