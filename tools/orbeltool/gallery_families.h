// The families of the transition styles, as the gallery groups its tiles:
// each style number 1 to 127 belongs to exactly one family, named by what
// its frames look like. The vertical styles 18 to 34 are grouped by the
// horizontal family they mirror.
#pragma once

#include <string_view>
#include <vector>

#include "pictureshow/compositor/compose_frame.h"

namespace orbeltool {

struct StyleFamily {
  std::string_view Id;    // for the page's filter: "curved-wipe"
  std::string_view Name;  // for people: "Curved wipe"
};

// Every family, in the order of their first style.
const std::vector<StyleFamily>& StyleFamilies();

// The family of a style 1 to 127 (an index into StyleFamilies()); -1 for any
// other number.
int FamilyIndexOf(orbel::TShowStyle style);

}  // namespace orbeltool
