/*
 * Picks the next picture in list or random order and a transition style, drawing through the
 * injected TRandomDraw.
 */
#include "saver/show_choices.h"

namespace orbel {

int32_t NextPictureInOrder(int32_t current, int32_t count) {
  // With count 3 the order is 0, 1, 2, 0; a current of -1 gives 0.
  return current < count - 1 ? current + 1 : 0;
}

int32_t FirstPictureInOrder(int32_t offset, int32_t count) {
  // With offset 7 and count 3 the first picture is 1; a negative offset, a zero offset or an empty
  // list gives 0.
  return count > 0 && offset > 0 ? offset % count : 0;
}

int32_t NextRandomPicture(int32_t current, int32_t count, const TRandomDraw& draw) {
  int32_t index = draw(count);
  for (int32_t redraws = 0; index == current && count >= 2 && redraws < kMaxPictureRedraws;
       ++redraws)
    index = draw(count);
  return index;
}

TShowStyle ChooseTransitionStyle(const TTransitionSet& enabled, const TRandomDraw& draw) {
  TTransitionSet drawable = enabled;
  drawable.reset(0);
  if (drawable.none()) return 0;
  for (;;) {
    // draw(127) + 1 covers 1 to 127, so bit 0 is never tested.
    const int32_t style = draw(127) + 1;
    if (drawable.test(static_cast<size_t>(style))) return static_cast<TShowStyle>(style);
  }
}

}  // namespace orbel
