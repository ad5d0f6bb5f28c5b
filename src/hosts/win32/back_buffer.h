// The form window's back buffer: a 32-bit DIB section the size of the
// client area, in the display's own pixel format.
//
// Handing the system 24-bit rows for every frame (StretchDIBits) makes it
// convert them to the display's format through a temporary bitmap of the
// whole copied area, allocated afresh each time; at full screen that costs
// several times the copy itself. Instead the rows of the paint's clip box
// are converted here, into memory that stays, and copied to the window by
// a plain BitBlt of the same format, clipped to the invalidated area.
#pragma once

#include <windows.h>

#include <cstdint>

#include "raster/bitmap.h"
#include "raster/geometry.h"

namespace orbel::platform {

class TBackBuffer {
 public:
  TBackBuffer() = default;
  TBackBuffer(const TBackBuffer&) = delete;
  TBackBuffer& operator=(const TBackBuffer&) = delete;
  ~TBackBuffer() { Release(); }

  // Makes the buffer width x height (keeping it when it is that size
  // already); false when the system refuses the bitmap.
  bool Ensure(HDC compatible, int32_t width, int32_t height);

  // Writes the pixels of src starting at (sx, sy) into dst, a rectangle of
  // the buffer; dst must lie inside the buffer and src must hold it.
  void Put(const Bitmap& src, int32_t sx, int32_t sy, const Rect& dst);

  // Fills dst, a rectangle inside the buffer, with color (0x00BBGGRR).
  void Fill(const Rect& dst, TColor color);

  // Whether r lies inside the buffer.
  bool Holds(const Rect& r) const { return dib_ && r.Intersected({0, 0, width_, height_}) == r; }

  // The memory device context that holds the buffer, for BitBlt.
  HDC Dc() const { return dc_; }

 private:
  void Release();

  HDC dc_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  uint32_t* bits_ = nullptr;
  int32_t width_ = 0, height_ = 0;
};

}  // namespace orbel::platform
