// The show's motion against orbeltool's in the Windows build: runs the
// comparison of tests/tools/motion_match.h (the saver's show headless on a
// virtual clock, every motion frame against the tool's for the same
// picture and plan) in a saver folder it makes at the path given.
//
//   motion_peer.exe FOLDER   prints what it compared; exit 0 when every
//                            frame matched, 1 with the first difference.
#include <cstdio>

#include "tools/motion_match.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: motion_peer FOLDER\n");
    return 2;
  }
  const orbel::Size screen{96, 64};
  const auto saver = orbeltool::testing::MakeMotionSaver(argv[1], screen, 4);
  const orbeltool::testing::MotionMatch match =
      orbeltool::testing::MatchShowWithTool(saver, screen, 4, 12345);
  std::printf("pictures %d frames %d zoom-in %d zoom-out %d\n", match.Pictures, match.Frames,
              match.ZoomIn, match.ZoomOut);
  if (!match.Failure.empty()) {
    std::printf("differs: %s\n", match.Failure.c_str());
    return 1;
  }
  return match.Pictures == 4 && match.ZoomIn > 0 && match.ZoomOut > 0 ? 0 : 1;
}
