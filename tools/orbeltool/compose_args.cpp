/*
 * Parses the options that frame and transition share, reads the two bitmap pictures and checks
 * they match in size, and composes one frame with the show's ComposeFrame. A caller parses first,
 * reads the pair, then calls ComposeOne once per frame, feeding back the progress each call
 * returns.
 */
#include "compose_args.h"

#include <charconv>
#include <sstream>

#include "base/random.h"
#include "codecs/bmp_decoder.h"
#include "codecs/bmp_io.h"
#include "pictureshow/compositor/compose_frame.h"
#include "platform/file_system.h"

namespace orbeltool {

namespace {

// A plain decimal number within [lo, hi]; nothing else accepted.
std::optional<uint32_t> Number(const std::string& text, uint32_t lo, uint32_t hi) {
  uint32_t v = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no blanks and, into an unsigned value, takes no minus sign, so " 5" and "-1"
  // fail; a value past UINT32_MAX fails as out of range.
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // The ptr != end test rejects trailing text such as "12x"; leading zeros pass, so "007" gives 7.
  if (text.empty() || ec != std::errc() || ptr != end || v < lo || v > hi) return std::nullopt;
  return v;
}

// A bitmap file's pixels, read through the file system seam and decoded by
// the show's own bitmap reader; a failure names the file.
orbel::Result<orbel::Bitmap> ReadBitmapFile(const std::string& path) {
  const orbel::Result<std::string> bytes = orbel::platform::SystemFileSystem().ReadFile(path);
  if (!bytes) return bytes.Failure();
  orbel::Result<orbel::DecodedPicture> picture =
      orbel::DecodeBmpBytes(orbel::platform::AsBytes(*bytes));
  if (!picture) return orbel::Error{path + ": " + picture.Message()};
  // Moves the pixels out of the decoded picture instead of copying them.
  return std::move(picture->Graphic.Pixels);
}

}  // namespace

std::optional<ComposeOptions> ParseComposeOptions(const std::vector<std::string>& args,
                                                  bool progress, size_t files, std::string& error) {
  ComposeOptions o;
  bool haveStyle = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Anything not starting with "--", including "-" and "-x", is a file; an option's value never
    // lands here because the index steps over it.
    if (a.size() < 2 || a.compare(0, 2, "--") != 0) {
      o.Files.push_back(a);
      continue;
    }
    struct Option {
      const char* name;
      uint32_t lo, hi;
    };
    static constexpr Option kOptions[] = {
        {"--style", 0, 127}, {"--progress", 0, 100}, {"--step", 1, 100}, {"--seed", 0, UINT32_MAX}};
    const Option* opt = nullptr;
    for (const Option& k : kOptions)
      if (a == k.name && (progress || a != "--progress")) opt = &k;
    if (opt == nullptr) {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return std::nullopt;
    }
    const std::optional<uint32_t> v = Number(args[++i], opt->lo, opt->hi);
    if (!v) {
      error = a + " takes a whole number from " + std::to_string(opt->lo) + " to " +
              std::to_string(opt->hi) + ", not '" + args[i] + "'";
      return std::nullopt;
    }
    // Each range keeps the value within its field: style at most 127, step at most 100. A repeated
    // option keeps its last value.
    if (a == "--style") {
      o.Style = static_cast<uint8_t>(*v);
      haveStyle = true;
    } else if (a == "--progress") {
      o.Progress = static_cast<uint8_t>(*v);
    } else if (a == "--step") {
      o.Step = static_cast<uint16_t>(*v);
    } else {
      o.Seed = *v;
    }
  }
  if (!haveStyle) {
    error = "--style is required";
    return std::nullopt;
  }
  // Tests only whether --progress was given, so --progress 0 passes.
  if (progress && !o.Progress) {
    error = "--progress is required";
    return std::nullopt;
  }
  if (o.Files.size() != files) {
    error = "expected " + std::to_string(files) + " file arguments, got " +
            std::to_string(o.Files.size());
    return std::nullopt;
  }
  return o;
}

std::optional<PicturePair> ReadPicturePair(const std::string& oldPath, const std::string& newPath,
                                           std::string& error) {
  orbel::Result<orbel::Bitmap> oldPicture = ReadBitmapFile(oldPath);
  if (!oldPicture) {
    error = oldPicture.Message();
    return std::nullopt;
  }
  orbel::Result<orbel::Bitmap> newPicture = ReadBitmapFile(newPath);
  if (!newPicture) {
    error = newPicture.Message();
    return std::nullopt;
  }
  if (oldPicture->GetSize() != newPicture->GetSize()) {
    std::ostringstream os;
    os << "the pictures differ in size (" << oldPicture->GetSize() << " and "
       << newPicture->GetSize() << ")";
    error = os.str();
    return std::nullopt;
  }
  return PicturePair{std::move(*oldPicture), std::move(*newPicture)};
}

std::vector<orbel::Rect> ComposeOne(const PicturePair& pictures, orbel::Bitmap& screen,
                                    uint8_t& progress, const ComposeOptions& options) {
  std::vector<orbel::Rect> invalidated;
  orbel::FrameEvents events;
  events.InvalidatePictureRect = [&](const orbel::Rect& r) { invalidated.push_back(r); };
  const orbel::FrameInput in{pictures.Old, pictures.New, screen,
                             progress,     options.Step, options.Style};
  // Progress is both input and output: the returned value replaces the caller's, so the next call
  // composes the following frame. InvalidatePictureRect is the only event assigned.
  progress = orbel::ComposeFrame(in, events).Progress;
  return invalidated;
}

}  // namespace orbeltool
