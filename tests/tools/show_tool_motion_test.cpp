// The show's motion frames are the frames 'orbeltool motion' renders for
// the same picture and plan, frame by frame, in both directions, the
// caption over the moving picture. (The same comparison runs in the
// Windows build under Wine: tests/wine/motion_match_test.sh.)
#include <gtest/gtest.h>
#include <unistd.h>

#include "tools/motion_match.h"

namespace orbeltool::testing {
namespace {

TEST(ShowToolMotion, TheShowsFramesAreTheToolsFrames) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orbel-motion-match-" + std::to_string(getpid()));
  const orbel::Size screen{96, 64};
  const std::filesystem::path saver = MakeMotionSaver(folder, screen, 4);
  const MotionMatch match = MatchShowWithTool(saver, screen, 4, 12345);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(match.Failure, "");
  EXPECT_EQ(match.Pictures, 4);
  // Two seconds at 40 ms: frames 0 to 49 at least, of every picture.
  EXPECT_GE(match.Frames, 4 * 50);
  EXPECT_GT(match.ZoomIn, 0) << "a picture zooming in";
  EXPECT_GT(match.ZoomOut, 0) << "a picture zooming out";
}

}  // namespace
}  // namespace orbeltool::testing
