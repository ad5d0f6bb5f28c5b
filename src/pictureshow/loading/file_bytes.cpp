/*
 * Reads a whole file in 64 KiB chunks, giving none when it cannot be opened, would exceed maxBytes
 * or fails to read.
 */
#include "pictureshow/loading/file_bytes.h"

#include <cstdio>

namespace orbel {

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, size_t maxBytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  bool ok = true;
  for (;;) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, f);
    // bytes.size() never exceeds maxBytes here, so the subtraction cannot wrap.
    if (got > maxBytes - bytes.size()) {
      ok = false;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (got < sizeof chunk) {
      ok = !std::ferror(f);
      break;
    }
  }
  std::fclose(f);
  if (!ok) return std::nullopt;
  return bytes;
}

}  // namespace orbel
