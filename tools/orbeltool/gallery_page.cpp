/*
 * Builds the gallery's single HTML page as one string. GalleryPage writes the head first: the
 * inline style sheet, then a CSS variable for the column width taken from TileSize. The header
 * follows, with a family filter listing every StyleFamily and the settings box, then the optional
 * motion tile, one figure per GalleryTile in the given order, and last the inline script.
 * WriteTile marks a style missing from DefaultTransitions as unavailable and disables its box, so
 * the script never counts it. File names and the From, To and Plan texts pass through EscapeHtml
 * before they reach the markup.
 */
#include "gallery_page.h"

#include <algorithm>
#include <sstream>

#include "gallery_families.h"
#include "gallery_page_assets.h"

namespace orbeltool {

// Each character is looked at once: the five that can end text or a quoted attribute value are
// replaced, and all others, bytes of multi-byte UTF-8 characters included, are copied as they are.
// For example a&b<'c' becomes a&amp;b&lt;&#39;c&#39;, and empty input gives empty output.
std::string EscapeHtml(const std::string& text) {
  std::string out;
  // Reserving the input's size covers the case of nothing to escape; each replacement grows the
  // string past it.
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

// Writes one figure. data-family lets the script's filter hide it, and the checkbox value n is
// what the script turns into the key 3n.
void WriteTile(std::ostream& html, const GalleryTile& tile, const GalleryPageInfo& info,
               const orbel::TTransitionSet& usable) {
  const int familyIndex = FamilyIndexOf(tile.Style);
  // at() throws std::out_of_range for an index outside StyleFamilies, a negative one cast to
  // size_t included, instead of reading past the end.
  const StyleFamily& family = StyleFamilies().at(static_cast<size_t>(familyIndex));
  // A style off in DefaultTransitions cannot be switched on by a settings file, so its box is
  // disabled below and the script leaves it out of its counts and lines.
  const bool available = usable.test(tile.Style);
  const int n = tile.Style;
  html << "<figure class=\"tile" << (available ? "" : " unavailable") << "\" id=\"style-" << n
       << "\" data-family=\"" << family.Id << "\">\n"
       << "<img src=\"" << EscapeHtml(tile.File) << "\" width=\"" << info.TileSize.Width
       << "\" height=\"" << info.TileSize.Height << "\" alt=\"Style " << n << "\">\n"
       << "<figcaption><label";
  if (!available)
    html << " title=\"Off in every saver: a settings file can only switch styles off, and this "
            "one is off from the start\"";
  // There are three cases. An unavailable style is disabled and never checked, even when Ticked
  // has it. An available style in Ticked starts checked, and the rest start unticked.
  html << "><input type=\"checkbox\" value=\"" << n << "\""
       << (!available                     ? " disabled"
           : info.Ticked.test(tile.Style) ? " checked"
                                          : "")
       << "> <span class=\"number\">" << n << "</span></label> <span class=\"family\">"
       << family.Name << (available ? "" : " (not for savers)")
       << "</span></figcaption>\n</figure>\n";
}

// Not a style: no box to tick, no family, always shown.
void WriteMotionTile(std::ostream& html, const GalleryMotion& motion, orbel::Size size) {
  // The motion tile has class motion-tile, not tile, so the script's figure.tile query leaves it
  // out of the filter, the counts and the settings lines.
  html << "<figure class=\"motion-tile\" id=\"motion\">\n<img src=\"" << EscapeHtml(motion.File)
       << "\" width=\"" << size.Width << "\" height=\"" << size.Height
       << "\" alt=\"Motion\">\n<figcaption><span class=\"number\">Motion</span> "
       << "<span class=\"family\">[Extras] Motion=1: " << motion.Frames << " frames over "
       << motion.IntervalSeconds << " s, MotionZoom=" << motion.Zoom << ", MotionFps=" << motion.Fps
       << ", plan " << EscapeHtml(motion.Plan) << "</span></figcaption>\n</figure>\n";
}

// A column wide enough for the picture and its caption, within a screen.
int32_t TileWidth(orbel::Size picture) {
  // Example: a 200-pixel picture gives a 214-pixel column, and a 100-pixel one is widened to 150 +
  // 14 = 164 so its caption fits. A 2000-pixel one is capped at 914, and the style sheet's
  // max-width scales the image down.
  constexpr int32_t kFrame = 14;  // the tile's padding and border
  return std::clamp(picture.Width, 150, 900) + kFrame;
}

}  // namespace

// The page is written in document order. The script must come after main because it collects the
// tiles once, when it runs.
std::string GalleryPage(const GalleryPageInfo& info) {
  // Which styles a settings file can leave on: those a saver starts with.
  const orbel::TTransitionSet usable = orbel::DefaultTransitions();
  std::ostringstream html;
  // The policy allows images only from the page's own origin or file: and style and script only
  // inline, which is why both are pasted in rather than linked.
  html << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
          "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
          "img-src 'self' file:; style-src 'unsafe-inline'; script-src 'unsafe-inline'\">\n"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
          "<title>Transition gallery</title>\n<style>"
       << kGalleryStyleSheet << "main { --tile-width: " << TileWidth(info.TileSize)
       << "px; }\n</style>\n</head>\n<body>\n<header>\n<div class=\"about\">\n"
       << "<h1>Transition gallery</h1>\n<p>" << info.Tiles.size() << " transition styles from "
       << EscapeHtml(info.From) << " to " << EscapeHtml(info.To) << ", " << info.TileSize.Width
       << " &times; " << info.TileSize.Height << " pixels, step " << info.Step << " ("
       << info.Frames << " frames each).</p>\n"
       << "<p>Tick the styles the saver may use; the lines beside go into its settings file.</p>\n"
       << "<div class=\"controls\">\n<label>Family <select id=\"family\">"
          "<option value=\"\">All families</option>";
  // Every family gets an option, even one with no tile on this page; choosing such a family hides
  // all tiles.
  for (const StyleFamily& f : StyleFamilies())
    html << "<option value=\"" << f.Id << "\">" << f.Name << "</option>";
  html << "</select></label>\n<button type=\"button\" id=\"tick-shown\">Tick shown</button>\n"
          "<button type=\"button\" id=\"untick-shown\">Untick shown</button>\n"
          "<span id=\"count\"></span>\n</div>\n</div>\n"
          "<div id=\"settings\">\n<p>Paste into the saver's <code>.002</code> file, in place of "
          "its <code>[Transitions]</code> section: <button type=\"button\" id=\"copy\">Copy"
          "</button></p>\n<textarea id=\"ini\" readonly spellcheck=\"false\"></textarea>\n"
          "<p id=\"note\"></p>\n</div>\n</header>\n<main id=\"grid\">\n";
  // Written before the styles, so the filter never moves it from the top of the grid.
  if (info.Motion) WriteMotionTile(html, *info.Motion, info.TileSize);
  // The header's count is info.Tiles.size(), so unavailable styles are counted there too.
  for (const GalleryTile& tile : info.Tiles) WriteTile(html, tile, info, usable);
  html << "</main>\n<script>" << kGalleryScript << "</script>\n</body>\n</html>\n";
  return html.str();
}

}  // namespace orbeltool
