#include "pictureshow/loading/picture_ahead.h"

#include <utility>

namespace orbel {

void TPictureAhead::Start(const TFitRequest& request, bool transformed, Transform transform) {
  if (Holding() && request == request_ && transformed == transformed_) return;
  Drop();
  request_ = request;
  transformed_ = transformed;
  try {
    worker_ = std::thread([this, transform = std::move(transform)] { Run(transform); });
  } catch (...) {
    // No thread to be had: the picture is read when its turn comes.
  }
}

void TPictureAhead::Run(Transform transform) {
  try {
    // The stamp before the bytes: a change while reading shows as a
    // different stamp when the picture is taken, never as a stale picture.
    stamp_ = files_.FileStamp(request_.FileName);
    if (!stamp_) return;
    Result<std::string> bytes = files_.ReadFile(request_.FileName);
    if (!bytes) return;
    if (transform) transform(*bytes);
    Result<std::unique_ptr<TPicture>> fitted =
        FitPictureFile(request_, platform::AsBytes(*bytes), &facts_);
    if (fitted) picture_ = std::move(*fitted);
  } catch (...) {
    // Out of memory: nothing ahead, the file is read in its turn.
    picture_.reset();
  }
}

std::unique_ptr<TPicture> TPictureAhead::Take(const TFitRequest& request, bool transformed,
                                              PictureFacts* facts) {
  if (!Holding()) return nullptr;
  worker_.join();
  std::unique_ptr<TPicture> picture = std::move(picture_);
  const std::optional<std::string> stamp = std::move(stamp_);
  stamp_.reset();
  const bool same = request == request_ && transformed == transformed_;
  if (!picture || !same || !stamp || files_.FileStamp(request.FileName) != stamp) return nullptr;
  if (facts) *facts = std::move(facts_);
  return picture;
}

void TPictureAhead::Drop() {
  if (worker_.joinable()) worker_.join();
  picture_.reset();
  stamp_.reset();
}

}  // namespace orbel
