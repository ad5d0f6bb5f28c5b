// The headers of Windows metafiles: how large a metafile is shown and
// where its records start. Only the Windows build plays metafiles (GDI draws
// the records); what is read before the records is portable, so it is
// tested and fuzzed natively like every other reader of outside bytes.
//
// Sizes are those TPicture gives a metafile: a placeable metafile's bounds
// go through hundredths of a millimetre to pixels at 96 dots per inch; a
// plain metafile is one pixel per unit of the window extent it sets for
// itself; an enhanced metafile's frame is in hundredths of a millimetre.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/result.h"
#include "raster/geometry.h"

namespace orbel {

// How a Windows metafile (.wmf) is played: the window (in metafile units)
// that is mapped onto a bitmap of Pixels, and where the metafile proper
// starts in the file (after a placeable header, when there is one).
struct WmfPlacement {
  size_t RecordsAt = 0;
  Point WindowOrg;
  Size WindowExt;
  Size Pixels;  // both sides positive and within the bitmap limit
};

// A placeable metafile's 22-byte header (key 0x9AC6CDD7, bounds, units per
// inch), or the SETWINDOWORG and SETWINDOWEXT records of a plain metafile
// (the last of each before the end record counts). Fails, with a line
// starting "metafile: ", for bad bounds, a plain metafile that sets no
// extent, and a size that is empty or over the bitmap limit. Reads only
// within file; the records themselves are left to the player.
Result<WmfPlacement> ReadWmfHeader(std::span<const uint8_t> file);

// The size in pixels of an enhanced metafile (.emf): its header record is
// checked (type 1, the " EMF" signature) and its frame, in hundredths of a
// millimetre, is taken at 96 dots per inch (right minus left, bottom minus
// top). Fails, with a line starting "metafile: ", like ReadWmfHeader.
Result<Size> ReadEmfHeader(std::span<const uint8_t> file);

}  // namespace orbel
