/*
 * Draws a labelled bar on stderr, each redraw returning to the start of the line and the
 * destructor erasing it; off a terminal every call draws nothing.
 */
#include "progress_bar.h"

#include <unistd.h>

namespace orbeltool {

namespace {
constexpr int kWidth = 40;
}

ProgressBar::ProgressBar(std::string label, int total)
    : label_(std::move(label)), total_(total > 0 ? total : 1), shown_(isatty(STDERR_FILENO) != 0) {
  Draw();
}

ProgressBar::~ProgressBar() {
  if (shown_) std::fprintf(stderr, "\r\033[K");
}

void ProgressBar::Advance() {
  if (done_ < total_) ++done_;
  Draw();
}

void ProgressBar::Draw() const {
  if (!shown_) return;
  // Integer scaling to 40 cells: 64 of 127 gives 64*40/127 = 20 filled, and total_ is at least 1,
  // so there is no division by zero.
  const int filled = done_ * kWidth / total_;
  std::string bar(static_cast<size_t>(filled), '#');
  bar.append(static_cast<size_t>(kWidth - filled), '-');
  std::fprintf(stderr, "\r%s [%s] %d/%d", label_.c_str(), bar.c_str(), done_, total_);
  std::fflush(stderr);
}

}  // namespace orbeltool
