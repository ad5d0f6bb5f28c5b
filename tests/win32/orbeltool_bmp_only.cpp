// The Windows test build of orbeltool prepares pictures into .bmp files
// only: the PNG, GIF and WebP encoders are Linux libraries. Asking this
// build for one of them fails with a clear message instead of writing.
#include "picture_files.h"

namespace orbeltool {
namespace {

constexpr const char* kBmpOnly = "this Windows test build of orbeltool writes .bmp files only";

class BmpOnlyAnimation : public AnimationWriter {
 public:
  orbel::Result<void> Add(const orbel::Bitmap&, uint32_t) override {
    return orbel::Error{kBmpOnly};
  }
  orbel::Result<std::string> Finish() override { return orbel::Error{kBmpOnly}; }
};

}  // namespace

orbel::Result<std::string> EncodePng(const orbel::Bitmap&) { return orbel::Error{kBmpOnly}; }
std::unique_ptr<AnimationWriter> MakeGifWriter(GifFrames) {
  return std::make_unique<BmpOnlyAnimation>();
}
std::unique_ptr<AnimationWriter> MakeWebpWriter() { return std::make_unique<BmpOnlyAnimation>(); }

}  // namespace orbeltool
