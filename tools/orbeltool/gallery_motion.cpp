/*
 * Renders the gallery's motion tile as a GIF, and gives the motion source of an uncaptioned
 * picture.
 */
#include "gallery_motion.h"

#include "base/random.h"
#include "motion_render.h"
#include "picture_files.h"

namespace orbeltool {

orbel::Result<MotionTile> RenderMotionTile(const orbel::TMotionSource& source,
                                           const orbel::Bitmap& picture,
                                           const orbel::TSaverSetting& setting, uint32_t seed) {
  // Seeding right before ChooseMotionPlan makes the same seed yield the same plan.
  orbel::ProcessRandom::Seed(seed);
  MotionTile tile;
  tile.Plan = orbel::ChooseMotionPlan();
  const MotionTiming timing = MotionTimingOf(setting.MotionFps, setting.ImageInterval);
  // Frames are numbered from 0 to LastFrame, hence the one added.
  tile.Frames = timing.LastFrame + 1;
  std::unique_ptr<AnimationWriter> writer = MakeGifWriter();
  const orbel::Result<void> drawn =
      RenderMotion(orbel::TPictureMotion{source, tile.Plan, setting.MotionZoom}, picture, timing,
                   [&](uint32_t, double, const orbel::Bitmap& frame) {
                     // Every frame gets the same period; the writer's result is returned to
                     // RenderMotion.
                     return writer->Add(frame, timing.PeriodMs);
                   });
  if (!drawn) return drawn.Failure();
  orbel::Result<std::string> bytes = writer->Finish();
  if (!bytes) return bytes.Failure();
  tile.Gif = std::move(*bytes);
  return tile;
}

orbel::TMotionSource WholePictureSource(const orbel::Bitmap& picture) {
  orbel::TMotionSource source;
  source.Content = picture;
  // The whole bitmap is the content area, as for a picture without a caption.
  source.At = picture.Bounds();
  return source;
}

}  // namespace orbeltool
