// Good-quality resizing of a whole Bitmap, for fitting pictures to the
// screen and stretching background images. Shrinking averages the covered
// area of the source (no aliasing on large photos); enlarging interpolates
// bilinearly. The two axes are handled independently, so a picture can
// shrink in one and grow in the other.
//
// The transitions' per-frame copies do not come through here: they stay
// nearest-pixel for speed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "raster/bitmap.h"
#include "raster/pixel_path.h"

namespace orbel {

// Returns src resized to width x height, or nullopt when that size is not
// allowed (see Bitmap::SizeAllowed) or src is empty.
std::optional<Bitmap> Resample(const Bitmap& src, int32_t width, int32_t height);

// The same on the given path (an unavailable one runs Plain), so that the
// tests reach every path the processor has.
std::optional<Bitmap> Resample(const Bitmap& src, int32_t width, int32_t height, PixelPath path);

// The same with plain scalar loops only; every vector path must give
// exactly this.
std::optional<Bitmap> ResampleScalar(const Bitmap& src, int32_t width, int32_t height);

struct ResamplePlan;

// Resample fed the source one row at a time, top to bottom, for a source
// never held whole (a picture shrunk as it is decoded): it keeps only the
// few source rows the next destination row still needs. The result is
// exactly Resample's over the whole source, on every path.
class RowResampler {
 public:
  // Resizing a source of the given size to width x height; nullopt where
  // Resample would refuse it.
  static std::optional<RowResampler> Create(Size source, int32_t width, int32_t height,
                                            PixelPath path = BestPixelPath());
  RowResampler(RowResampler&&) noexcept;
  RowResampler& operator=(RowResampler&&) noexcept;
  ~RowResampler();

  // The next source row: source.Width pixels of BGR. Allocates nothing;
  // rows past the last are ignored.
  void Push(const uint8_t* row);
  // The resized picture once every source row came (the resampler is spent
  // then), else nullopt.
  std::optional<Bitmap> Take();

 private:
  RowResampler();
  std::unique_ptr<ResamplePlan> plan_;
  Bitmap out_;
  std::vector<uint8_t> ring_;  // the last ringRows_ source rows
  int32_t ringRows_ = 0;
  int32_t sourceHeight_ = 0;
  int32_t received_ = 0;  // source rows pushed
  int32_t done_ = 0;      // destination rows written
};

}  // namespace orbel
