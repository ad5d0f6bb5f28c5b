// The gallery's index.html: every tile in a grid with its style number and
// family, a family filter, and the [Transitions] lines of a settings file
// that enable exactly the ticked styles. One self-contained file: its style
// sheet and script are inline and it loads nothing but the tiles beside it
// (a Content-Security-Policy forbids anything else), so it works offline
// and from any folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pictureshow/compositor/compose_frame.h"
#include "raster/geometry.h"
#include "settings/saver_setting.h"

namespace orbeltool {

struct GalleryTile {
  orbel::TShowStyle Style;
  std::string File;  // the animation's name, beside the page
};

// The motion tile: the new picture's motion between two transitions.
struct GalleryMotion {
  std::string File;  // beside the page
  std::string Plan;  // as 'orbeltool motion --plan' takes it
  int32_t Zoom = 0;  // MotionZoom
  int32_t Fps = 0;   // MotionFps
  int32_t IntervalSeconds = 0;
  uint32_t Frames = 0;
};

struct GalleryPageInfo {
  std::vector<GalleryTile> Tiles;
  orbel::Size TileSize{0, 0};
  uint16_t Step = 0;
  size_t Frames = 0;  // per tile
  std::string From;   // what the pictures are, for people; any text
  std::string To;
  // The styles ticked when the page opens: the saver's enabled ones.
  orbel::TTransitionSet Ticked = orbel::DefaultTransitions();
  // Shown first, before the styles; none without.
  std::optional<GalleryMotion> Motion;
};

std::string GalleryPage(const GalleryPageInfo& info);

// text with &, <, >, " and ' written as character references, so outside
// text (file names) shows as itself inside HTML text and attribute values.
std::string EscapeHtml(const std::string& text);

}  // namespace orbeltool
