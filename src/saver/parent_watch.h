// The preview's check that the window it lives in is still there. A host
// may destroy that window without the preview being told: across processes
// on Windows, and on X, where the show draws straight into the host's
// window and an idle show sends nothing that would fail. Once a second the
// watch asks; the first time the window is gone it says so, once, and stops
// asking. It runs on the user-interface thread's timer, so a jump of the
// clock (a machine waking from sleep) gives one check, not one per second
// missed.
#pragma once

#include <cstdint>
#include <functional>

#include "components/timer.h"

namespace orbel {

class TParentWatch {
 public:
  static constexpr uint32_t kCheckMs = 1000;

  // parentExists is asked once a second; parentGone runs once when it
  // first answers false. Both run on the user-interface thread.
  TParentWatch(std::function<bool()> parentExists, std::function<void()> parentGone);
  TParentWatch(const TParentWatch&) = delete;
  TParentWatch& operator=(const TParentWatch&) = delete;

  // Whether it still asks (false once the window was found gone).
  bool Watching() const { return timer_.Enabled(); }

 private:
  std::function<bool()> parentExists_;
  std::function<void()> parentGone_;
  TTimer timer_;
};

}  // namespace orbel
