// The next picture read and fitted on a worker while the current one
// stands, so the show's next transition starts when the interval ends
// rather than a decode later.
//
// One picture at a time: Start hands the worker a request; Take, at the
// interval's end, waits for it and gives the fitted picture only when it was
// made for the same request from the file as it still is (its stamp
// unchanged), else nothing, and the caller reads the file as it always
// did. Either way the slot is empty afterwards, so at most one picture is
// held ahead. The worker touches nothing but its own request, the file
// system (which must be safe to read from a second thread) and the
// transform, which must be safe there too.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "components/picture.h"
#include "pictureshow/loading/picture_preparation.h"
#include "platform/file_system.h"

namespace orbel {

class TPictureAhead {
 public:
  // Applied to the file's bytes before decoding (pictures kept scrambled).
  using Transform = std::function<void(std::string& bytes)>;

  // files must outlive the object.
  explicit TPictureAhead(platform::FileSystem& files) : files_(files) {}
  TPictureAhead(const TPictureAhead&) = delete;
  TPictureAhead& operator=(const TPictureAhead&) = delete;
  // Waits for a running worker.
  ~TPictureAhead() { Drop(); }

  // Reads and fits request.FileName on a worker. Nothing when the same
  // request (and transform kind) is already under way or done; another one
  // is dropped first.
  void Start(const TFitRequest& request, bool transformed, Transform transform = {});
  // Waits for the worker; the picture fitted for request (and transform
  // kind) from the file as it is now, or null. Empties the slot. facts,
  // when given, receives what the same bytes told about the picture.
  std::unique_ptr<TPicture> Take(const TFitRequest& request, bool transformed,
                                 PictureFacts* facts = nullptr);
  // Waits for the worker and forgets its picture.
  void Drop();
  // A request under way or done.
  bool Holding() const { return worker_.joinable(); }

 private:
  void Run(Transform transform);

  platform::FileSystem& files_;
  TFitRequest request_;
  bool transformed_ = false;
  std::thread worker_;
  // Written by the worker, read after joining it.
  std::optional<std::string> stamp_;
  std::unique_ptr<TPicture> picture_;
  PictureFacts facts_;
};

}  // namespace orbel
