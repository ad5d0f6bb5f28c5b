// A progress bar on one line of the terminal ("[#####-----] 64/127"),
// redrawn in place and wiped when done. Only when stderr is a terminal:
// redirected to a file or a pipe it writes nothing, so logs stay clean.
#pragma once

#include <cstdio>
#include <string>

namespace orbeltool {

class ProgressBar {
 public:
  ProgressBar(std::string label, int total);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Advance();

 private:
  void Draw() const;

  std::string label_;
  int total_, done_ = 0;
  bool shown_;
};

}  // namespace orbeltool
