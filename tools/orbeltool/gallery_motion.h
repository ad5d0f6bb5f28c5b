// The gallery's motion tile: the slow pan and zoom ([Extras] Motion) of the
// transitions' new picture over one interval, as the show draws it with
// the settings' MotionZoom, MotionFps and ImageInterval, so an author sees
// the motion beside the transitions that bring a picture in.
#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"
#include "pictureshow/motion/motion_frames.h"
#include "pictureshow/motion/motion_path.h"
#include "raster/bitmap.h"
#include "settings/saver_setting.h"

namespace orbeltool {

struct MotionTile {
  orbel::TMotionPlan Plan;
  uint32_t Frames = 0;
  std::string Gif;  // the file's bytes
};

// The motion of picture (the prepared picture, source its motion source)
// as one looping GIF, each frame lasting one frame period; the plan is the
// first one the generator draws after seeding it with seed, as
// 'orbeltool motion --seed' draws it.
orbel::Result<MotionTile> RenderMotionTile(const orbel::TMotionSource& source,
                                           const orbel::Bitmap& picture,
                                           const orbel::TSaverSetting& setting, uint32_t seed);

// The source of a picture that has no caption and fills its whole bitmap
// (the gallery's built-in pictures).
orbel::TMotionSource WholePictureSource(const orbel::Bitmap& picture);

}  // namespace orbeltool
