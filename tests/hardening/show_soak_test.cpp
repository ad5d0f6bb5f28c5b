// A long show: every transition style in turn, pictures of every kind the
// show loads and a few damaged ones, captions and a tiled background
// picture on, transitions on their worker thread. Every 100 transitions the
// process is sampled; after the warm-up, the heap may not grow beyond a
// small bound and no thread or open file may be left behind. Run under the
// sanitizers, the same run also shows that nothing leaks (LeakSanitizer at
// exit) and that the worker and the user-interface thread do not race.
//
// ORBEL_SOAK_TRANSITIONS sets the length (1,024 by default: each of the 128
// styles eight times); scripts/soak.sh runs a long one by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <set>
#include <thread>
#include <vector>

#include "hardening/memory_probe.h"
#include "hardening/show_fixture.h"

namespace orbel::testing {
namespace {

int SoakLength() {
  const char* v = std::getenv("ORBEL_SOAK_TRANSITIONS");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 1024;
}

// The show's list: every kind, several shapes of each, and damaged files
// the show must pass over (cut short, garbage, empty, a kind this build
// does not play, and one that is not there at all).
void FillSoakList(HardShow& show) {
  for (const char* name :
       {"gradient.jpg", "rotated6.jpg", "photo400.jpg", "transparent.gif", "interlaced.gif",
        "offset_frame.gif", "animated.gif", "rgb24.bmp", "pal4.bmp", "rle8.bmp", "argb32.bmp",
        "mono1.bmp", "rgb565.bmp", "two_sizes.ico", "png_entry.ico", "placeable.wmf"})
    show.AddPicture(name, FixturePicture(name));
  const std::string photo = FixturePicture("photo400.jpg");
  show.AddPicture("cut_short.jpg", photo.substr(0, photo.size() / 2));
  show.AddPicture("garbage.gif", "GIF89a\x10\x00\x10\x00\xff\xff\xff garbage garbage");
  show.AddPicture("broken.bmp", "BM broken");
  show.AddPicture("empty.ico", "");
  show.setting.Pictures.push_back(std::string(kSaverDir) + "not_there.jpg");
}

// A worker signals its end just before its thread is gone: a sample waits
// a moment for the thread count to come back to where it was.
ProcessSample SettledSample(int threadsBefore) {
  ProcessSample s = SampleProcess();
  for (int i = 0; i < 200 && s.Threads > threadsBefore; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    s = SampleProcess();
  }
  return s;
}

TEST(Soak, LongShowDoesNotGrow) {
  const int transitions = SoakLength();
  HardShow show;
  FillSoakList(show);
  TSaverSetting& s = show.setting;
  s.RandomImage = true;
  s.RandomPosition = true;
  s.EffectSpeed2 = 1;
  s.ImageInterval = 1;
  s.CaptionPosition = 3;
  s.CaptionFontSize = 12;
  s.CaptionFontBold = true;
  s.Back_Mode_UseColor = false;
  s.Back_Image_UseTiled = true;
  s.Back_Image_Filename = std::string(kSaverDir) + "background.bmp";
  show.files.AddFile(s.Back_Image_Filename, FixturePicture("pal8.bmp"));
  show.files.AddFile(std::string(kSaverDir) + "Soak.002",
                     "[captions]\r\nphoto400.jpg=A photo of four hundred\r\n");
  const int threadsAtStart = SampleProcess().Threads;
  show.Start();
  ASSERT_NE(show.runner->Control().Preparation().Options.BackgroundKind, 0)
      << "the background picture is in use";

  constexpr int kEvery = 100;
  // Two samples' worth of warm-up: every style has run, every picture and
  // the caption font have been loaded.
  constexpr int kWarmUp = 2 * kEvery;
  constexpr size_t kHeapBound = size_t{512} << 10;
  std::vector<ProcessSample> samples;
  std::set<int> styles;
  int changes = 0;  // of the colour in the middle of the window
  TColor last = show.Shown();
  for (int i = 1; i <= transitions; ++i) {
    // Each style in turn (an empty set is style 0); the runner picks from
    // the set as always.
    const int style = i % 128;
    s.Transitions.reset();
    if (style != 0) s.Transitions.set(static_cast<size_t>(style));
    ASSERT_TRUE(show.Cycle()) << "transition " << i << " did not end";
    styles.insert(show.runner->Control().Style());
    changes += show.Shown() != last;
    last = show.Shown();
    ASSERT_TRUE(show.runner->Timer().Enabled()) << "the show stopped at transition " << i;
    if (i % kEvery == 0) {
      samples.push_back(SettledSample(threadsAtStart));
      std::cout << "soak: " << i << " transitions: " << samples.back() << "\n";
    }
  }
  EXPECT_EQ(styles.size(), std::min<size_t>(128, static_cast<size_t>(transitions)));
  // The order is random (re-seeded from the clock), damaged files leave the
  // screen as it was and neighbours may look alike: about one transition in
  // five changes the middle colour, so a tenth leaves room for chance while
  // a show stuck on one picture still fails.
  EXPECT_GT(changes, transitions / 10) << "the pictures changed on the screen";

  const size_t warm = kWarmUp / kEvery;
  if (samples.size() <= warm) return;
  const ProcessSample base = samples[warm - 1];
  size_t highest = 0;
  for (size_t k = warm; k < samples.size(); ++k) {
    highest = std::max(highest, samples[k].HeapBytes);
    EXPECT_LE(samples[k].Threads, base.Threads) << "sample " << k << ": a worker was left behind";
    EXPECT_LE(samples[k].OpenFiles, base.OpenFiles) << "sample " << k << ": a file was left open";
  }
  const size_t growth = highest > base.HeapBytes ? highest - base.HeapBytes : 0;
  std::cout << "soak: heap growth after warm-up " << growth << " bytes over "
            << (samples.size() - warm) * kEvery << " transitions\n";
  EXPECT_LE(growth, kHeapBound);
}

}  // namespace
}  // namespace orbel::testing
