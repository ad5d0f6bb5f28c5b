// Colour resolution of the drawing surfaces.
#include "components/graphics.h"

#include "platform/system_colors.h"

namespace orbel {

TColor ColorToRGB(TColor color) { return platform::ResolveColor(color); }

}  // namespace orbel
