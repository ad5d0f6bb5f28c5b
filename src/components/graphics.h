// TCanvas and TBitmap: the drawing surfaces the engine works on.
//
// A TBitmap is our 24-bit Bitmap plus the state the engine keeps beside it:
// a canvas with a lock (a frame may be drawn while something else holds the
// bitmap, and Clear must be able to refuse without waiting), the brush colour
// that fills area added by a resize, and the transparency used when the
// bitmap is drawn onto a window.
#pragma once

#include <cstdint>

#include "base/result.h"
#include "components/recursive_lock.h"
#include "raster/bitmap.h"
#include "raster/geometry.h"

namespace orbel {

// Resolves a colour to a plain 0x00BBGGRR value: negative values name a
// system colour (its index in the low byte) and are looked up.
TColor ColorToRGB(TColor color);

class TCanvas {
 public:
  TCanvas() = default;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // Re-entrant on the owning thread, as a canvas lock is.
  void Lock() { lock_.lock(); }
  bool TryLock() { return lock_.try_lock(); }
  void Unlock() { lock_.unlock(); }

  TColor BrushColor = 0x00FFFFFF;

 private:
  RecursiveLock lock_;
};

// Holds a canvas lock for a scope (released on every path).
class CanvasLock {
 public:
  explicit CanvasLock(TCanvas& c) : c_(c) { c_.Lock(); }
  ~CanvasLock() { c_.Unlock(); }
  CanvasLock(const CanvasLock&) = delete;
  CanvasLock& operator=(const CanvasLock&) = delete;

 private:
  TCanvas& c_;
};

class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int32_t Width() const { return pixels_.Width(); }
  int32_t Height() const { return pixels_.Height(); }
  bool Empty() const { return pixels_.Empty(); }

  // Resizes keeping the top-left pixels; added area comes up in the canvas's
  // brush colour. A size without pixels empties the bitmap. A failure,
  // leaving the bitmap as it was, for a size the bitmap refuses.
  Result<void> SetSize(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
      pixels_ = Bitmap();
      return Success();
    }
    return pixels_.Resize(width, height, Bgr::FromColor(ColorToRGB(Canvas.BrushColor)));
  }

  Bitmap& Pixels() { return pixels_; }
  const Bitmap& Pixels() const { return pixels_; }

  TCanvas Canvas;
  // When set, drawing this bitmap onto a window leaves out the pixels of
  // TransparentColor.
  bool Transparent = false;
  TColor TransparentColor = 0;

 private:
  Bitmap pixels_;
};

}  // namespace orbel
