/*
 * Renders one tile. RenderStyle seeds the shared generator for the style and composes every
 * position of the driver's progress sequence onto one screen bitmap. It adds each state to a GIF
 * writer with its delay and returns the finished file's bytes.
 */
#include "gallery_render.h"

#include "base/random.h"
#include "pictureshow/driver/step_rule.h"

namespace orbeltool {

uint32_t StyleSeed(uint32_t seed, orbel::TShowStyle style) {
  // A multiplicative hash spreads neighbouring styles over the state space.
  return (seed ^ 0xA5A5A5A5u) + 0x9E3779B9u * style;
}

orbel::Result<std::string> RenderStyle(const GalleryPictures& pictures, orbel::TShowStyle style,
                                       GalleryPace pace, uint32_t seed) {
  orbel::ProcessRandom::Seed(StyleSeed(seed, style));
  const std::vector<uint8_t> positions = orbel::ProgressSequence(pace.Step, false);
  std::unique_ptr<AnimationWriter> writer = MakeGifWriter(GifFrames::kChangedArea);
  orbel::Bitmap screen(pictures.New.Width(), pictures.New.Height());
  const orbel::FrameEvents events;  // the saver assigns no frame handler
  for (size_t i = 0; i < positions.size(); ++i) {
    const orbel::FrameInput in{pictures.Old, pictures.New, screen, positions[i], pace.Step, style};
    (void)orbel::ComposeFrame(in, events);
    // Example: with Delay 40 and five positions the delays are 500, 40, 40, 40 and 1500 ms. A
    // single position takes the first branch and holds 500 ms.
    const uint32_t ms = i == 0 ? std::max<uint32_t>(pace.Delay, kGalleryStartHold)
                        : i + 1 == positions.size() ? kGalleryEndHold
                                                    : pace.Delay;
    if (orbel::Result<void> r = writer->Add(screen, ms); !r) return r.Failure();
  }
  return writer->Finish();
}

}  // namespace orbeltool
