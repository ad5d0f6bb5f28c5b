// The show runner's choices as plain functions of their inputs and of a
// draw from the random generator: which picture comes next and which
// transition style brings it in. Apart from the runner so that the bounds
// (the redraw limit of the picture choice) can be checked with a draw that
// always gives the same number.
#pragma once

#include <cstdint>
#include <functional>

#include "pictureshow/compositor/compose_frame.h"
#include "settings/saver_setting.h"

namespace orbel {

// A uniform integer in [0, bound); the runner passes Random.
using TRandomDraw = std::function<int32_t(int32_t bound)>;

// How often the random picture choice draws again to avoid showing the
// current picture twice in a row, at most.
constexpr int32_t kMaxPictureRedraws = 300;

// List order: the entry after current (-1 before the first picture), back
// to 0 after the last of count entries.
int32_t NextPictureInOrder(int32_t current, int32_t count);

// List order, the first picture of a show that starts offset pictures
// further on than the first entry (wrapping round a short list).
int32_t FirstPictureInOrder(int32_t offset, int32_t count);

// Random order: a uniform index below count, drawn again while it equals
// current, count is at least 2 and fewer than kMaxPictureRedraws redraws
// were made. Each choice is independent: there is no shuffled order, only
// an immediate repeat is avoided.
int32_t NextRandomPicture(int32_t current, int32_t count, const TRandomDraw& draw);

// A style from the enabled set, each enabled style equally likely: styles 1
// to 127 are drawn until one is enabled. Style 0, the instant change, when
// none of 1 to 127 is enabled (so the draw always ends).
TShowStyle ChooseTransitionStyle(const TTransitionSet& enabled, const TRandomDraw& draw);

}  // namespace orbel
