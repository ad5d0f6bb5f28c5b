// Animated WebP through libwebp's animation encoder, lossless, so every
// frame keeps the composed pixels exactly. WebP pictures are at most 16383
// pixels on a side.
#include <webp/encode.h>
#include <webp/mux.h>

#include "picture_files.h"

namespace orbeltool {

namespace {

// The limit is checked in Start, so an oversized first frame fails with this tool's message before
// libwebp is asked to encode it.
constexpr int32_t kMaxSide = 16383;

// Writes one animation frame by frame. The first Add creates the encoder at that frame's size, and
// every later frame must match that size. Finish closes the animation and assembles the file.
class WebpWriter final : public AnimationWriter {
 public:
  ~WebpWriter() override {
    if (encoder_) WebPAnimEncoderDelete(encoder_);
  }

  // ms is this frame's duration, and timestamp_ grows only after the frame is added, so each frame
  // starts at the sum of the earlier durations. For example, frames of 40 and 60 ms start at 0 and
  // 40, and Finish ends the animation at 100.
  orbel::Result<void> Add(const orbel::Bitmap& frame, uint32_t ms) override {
    if (!encoder_) {
      if (orbel::Result<void> r = Start(frame.GetSize()); !r) return r;
    }
    if (frame.GetSize() != size_) return orbel::Error{"the frames differ in size"};
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture))
      return orbel::Error{"libwebp version mismatch"};
    config.lossless = 1;
    config.method = 1;  // quick: the tool's previews need no smallest file
    picture.use_argb = 1;
    picture.width = size_.Width;
    picture.height = size_.Height;
    const bool imported =
        WebPPictureImportBGR(&picture, frame.Data(), static_cast<int>(frame.Stride())) != 0;
    const bool added =
        imported && WebPAnimEncoderAdd(encoder_, &picture, static_cast<int>(timestamp_), &config);
    // The picture is freed whether the import or the add failed, so no pixel buffer outlives this
    // call.
    WebPPictureFree(&picture);
    if (!added) return Failed();
    timestamp_ += ms;
    return orbel::Success();
  }

  orbel::Result<std::string> Finish() override {
    // Finish without any earlier Add has no encoder and fails here.
    if (!encoder_) return orbel::Error{"an animation needs a frame"};
    WebPData data;
    WebPDataInit(&data);
    // Adding a null frame at the running timestamp marks the end time, which gives the last frame
    // its duration.
    if (!WebPAnimEncoderAdd(encoder_, nullptr, static_cast<int>(timestamp_), nullptr) ||
        !WebPAnimEncoderAssemble(encoder_, &data))
      return Failed();
    std::string bytes(reinterpret_cast<const char*>(data.bytes), data.size);
    WebPDataClear(&data);
    return bytes;
  }

 private:
  orbel::Result<void> Start(orbel::Size size) {
    if (size.Width > kMaxSide || size.Height > kMaxSide)
      return orbel::Error{"a WebP frame is at most 16383 pixels on a side"};
    size_ = size;
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) return orbel::Error{"libwebp version mismatch"};
    options.anim_params.loop_count = 0;  // for ever
    encoder_ = WebPAnimEncoderNew(size.Width, size.Height, &options);
    if (!encoder_) return orbel::Error{"libwebp cannot start an animation"};
    return orbel::Success();
  }

  orbel::Error Failed() const {
    // The generic text is used when there is no encoder or libwebp reports an empty message.
    const char* why = encoder_ ? WebPAnimEncoderGetError(encoder_) : nullptr;
    return orbel::Error{std::string("WebP: ") + (why && *why ? why : "cannot encode")};
  }

  WebPAnimEncoder* encoder_ = nullptr;
  orbel::Size size_{0, 0};
  uint64_t timestamp_ = 0;
};

}  // namespace

std::unique_ptr<AnimationWriter> MakeWebpWriter() { return std::make_unique<WebpWriter>(); }

}  // namespace orbeltool
