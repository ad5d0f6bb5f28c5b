/*
 * Sets the watch's timer so each tick asks parentExists_ and, on its first false answer, switches
 * the timer off and calls parentGone_.
 */
#include "saver/parent_watch.h"

#include <utility>

namespace orbel {

TParentWatch::TParentWatch(std::function<bool()> parentExists, std::function<void()> parentGone)
    : parentExists_(std::move(parentExists)), parentGone_(std::move(parentGone)) {
  timer_.SetInterval(kCheckMs);
  timer_.SetOnTimer([this](TTimer*) {
    if (parentExists_()) return;
    // Switched off first, so parentGone_ is never called again.
    timer_.SetEnabled(false);
    parentGone_();
  });
}

}  // namespace orbel
