// A zip archive written in one go: each file deflated (or stored when that
// is no smaller), then the central directory.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace orbeltool {

struct ZipEntry {
  std::string Name;  // inside the archive, "/" between folders
  std::string Bytes;
};

// The archive's bytes; a failure when an entry is too large for a zip
// without its 64-bit extension (4 GiB, 65,535 entries).
orbel::Result<std::string> ZipArchive(const std::vector<ZipEntry>& entries);

}  // namespace orbeltool
