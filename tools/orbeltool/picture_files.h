// The picture files the tool writes, chosen by the output's extension:
// stills (a prepared picture, one frame) as .bmp or .png, and a whole
// transition as an animated .gif or .webp. Every file is made whole in
// memory and then put in place of the target (written beside it and
// renamed), so a failed write leaves an old file of that name whole.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "raster/bitmap.h"

namespace orbeltool {

enum class StillFormat : uint8_t { kBmp, kPng };
enum class AnimationFormat : uint8_t { kGif, kWebp };

// By the extension, letter case ignored; a failure naming what is taken.
orbel::Result<StillFormat> StillFormatOf(const std::string& path);
// kGif or kWebp when path ends in .gif or .webp, else nothing.
std::optional<AnimationFormat> AnimationFormatOf(const std::string& path);

orbel::Result<void> WriteStill(const std::string& path, const orbel::Bitmap& picture,
                               StillFormat format);
// The PNG file of picture (8-bit RGB), for WriteStill and tests.
orbel::Result<std::string> EncodePng(const orbel::Bitmap& picture);

// Collects the frames of one animation (all of the same size) and writes
// the file at the end. It loops for ever.
class AnimationWriter {
 public:
  virtual ~AnimationWriter() = default;
  // Adds a frame shown for ms milliseconds.
  virtual orbel::Result<void> Add(const orbel::Bitmap& frame, uint32_t ms) = 0;
  // The whole file's bytes, after the last frame.
  virtual orbel::Result<std::string> Finish() = 0;
};
std::unique_ptr<AnimationWriter> MakeAnimationWriter(AnimationFormat format);
// How a GIF stores each frame after the first: whole, or only the
// rectangle that differs from the frame before, drawn over it (a much
// smaller file; a frame equal to the one before is still a frame of its
// own, one unchanged pixel).
enum class GifFrames : uint8_t { kWhole, kChangedArea };
// The two kinds, each in its own file (giflib, libwebp).
std::unique_ptr<AnimationWriter> MakeGifWriter(GifFrames frames = GifFrames::kWhole);
std::unique_ptr<AnimationWriter> MakeWebpWriter();

// The frames of a command written as numbered stills: the folder is made
// when missing (a failure naming it when it cannot be), and frame index
// is folder/frame-000.bmp (or the extension given; more digits past 999).
orbel::Result<void> MakeFrameFolder(const std::string& folder);
std::string StillFrameName(const std::string& folder, uint32_t index, const std::string& extension);

// Puts bytes in place of path, whole or not at all.
orbel::Result<void> ReplaceFile(const std::string& path, const std::string& bytes);

}  // namespace orbeltool
