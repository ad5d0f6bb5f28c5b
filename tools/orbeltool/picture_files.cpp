/*
 * Chooses still and animation formats from an output path's extension. Stills are written as BMP,
 * or encoded as PNG bytes that ReplaceFile puts in place. The file also makes frame folders,
 * builds numbered frame names, and picks the GIF or WebP animation writer.
 */
#include "picture_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "codecs/bmp_io.h"
#include "platform/file_system.h"

namespace orbeltool {

namespace {

bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  // The last suffix.size() characters are compared with letter case ignored, so "OUT.PNG" matches
  // ".png".
  return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                    [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

}  // namespace

orbel::Result<StillFormat> StillFormatOf(const std::string& path) {
  if (EndsWithNoCase(path, ".bmp")) return StillFormat::kBmp;
  if (EndsWithNoCase(path, ".png")) return StillFormat::kPng;
  return orbel::Error{"the output must end in .bmp or .png: " + path};
}

std::optional<AnimationFormat> AnimationFormatOf(const std::string& path) {
  if (EndsWithNoCase(path, ".gif")) return AnimationFormat::kGif;
  if (EndsWithNoCase(path, ".webp")) return AnimationFormat::kWebp;
  return std::nullopt;
}

orbel::Result<void> ReplaceFile(const std::string& path, const std::string& bytes) {
  if (!orbel::platform::SystemFileSystem().ReplaceFile(path, bytes))
    return orbel::Error{"cannot write " + path};
  return orbel::Success();
}

orbel::Result<void> WriteStill(const std::string& path, const orbel::Bitmap& picture,
                               StillFormat format) {
  if (format == StillFormat::kBmp) {
    std::string error;
    // The BMP writer reports a failure as error text, which is turned into an Error here.
    if (!orbel::WriteBmpFile(path, picture, error)) return orbel::Error{error};
    return orbel::Success();
  }
  // A PNG is encoded whole in memory, then put in place by ReplaceFile.
  orbel::Result<std::string> png = EncodePng(picture);
  if (!png) return png.Failure();
  return ReplaceFile(path, *png);
}

orbel::Result<void> MakeFrameFolder(const std::string& folder) {
  std::error_code ec;
  // create_directories also succeeds when the folder exists. Its error is ignored because the
  // is_directory test decides, so a path that exists as a file fails.
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec))
    return orbel::Error{"cannot make the folder " + folder};
  return orbel::Success();
}

std::string StillFrameName(const std::string& folder, uint32_t index,
                           const std::string& extension) {
  char file[32];
  // %03u pads to three digits: index 7 gives frame-007 and index 1234 gives frame-1234. 32 bytes
  // hold the longest name, that of any uint32_t index.
  std::snprintf(file, sizeof file, "frame-%03u", index);
  return (std::filesystem::path(folder) / (file + extension)).string();
}

std::unique_ptr<AnimationWriter> MakeAnimationWriter(AnimationFormat format) {
  // Only kGif gives the GIF writer, which stores whole frames by default; any other value gives
  // the WebP writer.
  return format == AnimationFormat::kGif ? MakeGifWriter() : MakeWebpWriter();
}

}  // namespace orbeltool
