// Reading a whole picture file into memory, with a ceiling so a huge or
// endless file (a device, a pipe) cannot exhaust memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orbel {

// Largest picture file the loaders read (well above any real photo).
constexpr size_t kMaxPictureFileBytes = size_t{512} << 20;

// The file's bytes, or nullopt when it cannot be opened or read or is
// larger than maxBytes.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path,
                                                  size_t maxBytes = kMaxPictureFileBytes);

}  // namespace orbel
