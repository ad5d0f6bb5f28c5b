// Caption text on Linux: fontconfig finds the named face (or the closest
// one it has: "MS Sans Serif" becomes a sans-serif face), FreeType renders
// the glyphs, and we blend their coverage onto the bitmap in the font's
// colour. Measuring and drawing go through the same loaded face.
//
// Loaded faces are kept in a small cache keyed by the font's look, guarded
// by a mutex: captions are drawn once per picture and the same font is used
// for the whole show.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/text_encoding.h"
#include "platform/system_colors.h"
#include "platform/text_renderer.h"

namespace orbel::platform {
namespace {

// Valid UTF-8 as UTF-8, anything else as Windows-1252: the engine's rule.
std::u32string CodePoints(const std::string& text) { return DecodeText(text); }

struct LoadedFace {
  TFont look;  // colour ignored
  FT_Face face = nullptr;
  bool synthBold = false;
  bool synthItalic = false;
};

class FaceCache {
 public:
  ~FaceCache() {
    for (auto& f : faces_) FT_Done_Face(f.face);
    if (library_) FT_Done_FreeType(library_);
  }

  // The face for font at its pixel size; null when none can be loaded.
  // Call with the mutex held.
  LoadedFace* Get(const TFont& font) {
    TFont look = font;
    look.Color = 0;
    for (auto it = faces_.begin(); it != faces_.end(); ++it) {
      if (it->look == look) {
        faces_.splice(faces_.begin(), faces_, it);
        return &faces_.front();
      }
    }
    if (!library_ && FT_Init_FreeType(&library_) != 0) return nullptr;
    LoadedFace loaded;
    loaded.look = look;
    if (!Open(look, loaded)) return nullptr;
    faces_.push_front(loaded);
    if (faces_.size() > 4) {
      FT_Done_Face(faces_.back().face);
      faces_.pop_back();
    }
    return &faces_.front();
  }

  std::mutex mutex;
  // Valid once Get has loaded a face. Call with the mutex held.
  FT_Library Library() const { return library_; }

 private:
  bool Open(const TFont& font, LoadedFace& out) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.Name.c_str()));
    // Names of the Windows user-interface faces are not installed here;
    // a sans-serif face stands in for them.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, font.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, font.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, PixelSize(font));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    if (ok) ok = FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &out.face) == 0;
    FcPatternDestroy(match);
    if (!ok) return false;
    const double px = PixelSize(font);
    if (FT_Set_Char_Size(out.face, 0, static_cast<FT_F26Dot6>(std::lround(px * 64)), 72, 72) != 0) {
      FT_Done_Face(out.face);
      return false;
    }
    out.synthBold = font.Bold && weight < FC_WEIGHT_DEMIBOLD;
    out.synthItalic = font.Italic && slant == FC_SLANT_ROMAN;
    return true;
  }

  static double PixelSize(const TFont& font) {
    // Positive sizes are points; the platform's fonts are never below one
    // pixel.
    const double pt = std::max<int64_t>(1, std::abs(int64_t{font.Size}));
    return std::max(1.0, pt * kTextDpi / 72.0);
  }

  FT_Library library_ = nullptr;
  std::list<LoadedFace> faces_;
};

FaceCache& Cache() {
  static FaceCache cache;
  return cache;
}

struct LineMetrics {
  int32_t ascent = 0, descent = 0;
};

LineMetrics Metrics(FT_Face face) {
  const FT_Size_Metrics& m = face->size->metrics;
  return {static_cast<int32_t>((m.ascender + 63) >> 6),
          static_cast<int32_t>((-m.descender + 63) >> 6)};
}

// Loads the glyph of c into the face's slot, styled; false when the face
// cannot load it.
bool LoadGlyph(const LoadedFace& f, char32_t c) {
  if (FT_Load_Char(f.face, c, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = f.face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (f.synthItalic) {
      FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (f.synthBold) {
      const FT_Pos strength = FT_MulFix(f.face->units_per_EM, f.face->size->metrics.y_scale) / 24;
      FT_Outline_Embolden(&slot->outline, strength);
      slot->advance.x += strength;
    }
  }
  return true;
}

int32_t Advance(const LoadedFace& f, const std::u32string& text) {
  int64_t width = 0;
  for (char32_t c : text)
    if (LoadGlyph(f, c)) width += f.face->glyph->advance.x;
  return static_cast<int32_t>(std::min<int64_t>((width + 32) >> 6, INT32_MAX));
}

void Blend(Bitmap& dst, int32_t x, int32_t y, Bgr c, uint8_t coverage) {
  if (coverage == 0 || x < 0 || y < 0 || x >= dst.Width() || y >= dst.Height()) return;
  uint8_t* p = dst.Row(y) + static_cast<size_t>(x) * 3;
  const int a = coverage;
  p[0] = static_cast<uint8_t>((c.B * a + p[0] * (255 - a) + 127) / 255);
  p[1] = static_cast<uint8_t>((c.G * a + p[1] * (255 - a) + 127) / 255);
  p[2] = static_cast<uint8_t>((c.R * a + p[2] * (255 - a) + 127) / 255);
}

// Where the spans of one glyph go: its pen position and baseline in dst.
struct SpanTarget {
  Bitmap* dst;
  int64_t penX, baseline;
  Bgr color;
};

// FreeType gives the spans of a glyph's coverage in the outline's own
// pixels, y pointing up from the baseline.
void BlendSpans(int y, int count, const FT_Span* spans, void* user) {
  const auto* t = static_cast<const SpanTarget*>(user);
  const int64_t py = t->baseline - 1 - y;
  if (py < 0 || py >= t->dst->Height()) return;
  for (int i = 0; i < count; ++i) {
    const int64_t from = std::max<int64_t>(0, t->penX + spans[i].x);
    const int64_t to = std::min<int64_t>(t->dst->Width(), t->penX + spans[i].x + spans[i].len);
    for (int64_t px = from; px < to; ++px)
      Blend(*t->dst, static_cast<int32_t>(px), static_cast<int32_t>(py), t->color,
            spans[i].coverage);
  }
}

// Renders the glyph whole and blends its bitmap: the plain way, which
// takes FreeType's own care of overlapping contours.
void DrawGlyphBitmap(Bitmap& dst, FT_GlyphSlot slot, int64_t penX, int64_t baseline, Bgr color) {
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 ||
      slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
    return;
  const FT_Bitmap& bm = slot->bitmap;
  const int64_t left = penX + slot->bitmap_left;
  const int64_t top = baseline - slot->bitmap_top;
  for (unsigned row = 0; row < bm.rows; ++row) {
    const int64_t py = top + row;
    if (py < 0 || py >= dst.Height()) continue;
    const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
    for (unsigned col = 0; col < bm.width; ++col) {
      const int64_t px = left + col;
      if (px < 0 || px >= dst.Width()) continue;
      Blend(dst, static_cast<int32_t>(px), static_cast<int32_t>(py), color, src[col]);
    }
  }
}

// Draws the glyph in the slot with its origin at (penX, baseline). A glyph
// wholly outside dst costs nothing. One whose whole bitmap would be far
// larger than dst (a caption size of thousands of points makes each glyph
// hundreds of megabytes) is rasterised clipped to dst instead, so work and
// memory stay those of the pixels dst shows.
void DrawGlyph(Bitmap& dst, FT_Library library, FT_GlyphSlot slot, int64_t penX, int64_t baseline,
               Bgr color) {
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
    DrawGlyphBitmap(dst, slot, penX, baseline, color);
    return;
  }
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  // In the outline's whole pixels, y pointing up: the glyph covers
  // [x0, x1) x [y0, y1); dst covers x in [-penX, width - penX) and y in
  // [baseline - height, baseline).
  const int64_t x0 = box.xMin >> 6, x1 = (box.xMax + 63) >> 6;
  const int64_t y0 = box.yMin >> 6, y1 = (box.yMax + 63) >> 6;
  const FT_BBox clip{static_cast<FT_Pos>(-penX), static_cast<FT_Pos>(baseline - dst.Height()),
                     static_cast<FT_Pos>(dst.Width() - penX), static_cast<FT_Pos>(baseline)};
  if (x1 <= clip.xMin || x0 >= clip.xMax || y1 <= clip.yMin || y0 >= clip.yMax) return;
  const int64_t glyphPixels = (x1 - x0) * (y1 - y0);
  const int64_t dstPixels = int64_t{dst.Width()} * dst.Height();
  if (glyphPixels <= std::max<int64_t>(int64_t{1} << 20, 4 * dstPixels)) {
    DrawGlyphBitmap(dst, slot, penX, baseline, color);
    return;
  }
  SpanTarget target{&dst, penX, baseline, color};
  FT_Raster_Params params{};
  params.source = &slot->outline;
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = BlendSpans;
  params.user = &target;
  params.clip_box = clip;
  FT_Outline_Render(library, &slot->outline, &params);
}

void Line(Bitmap& dst, int32_t x, int32_t y, int32_t width, int32_t thickness, Bgr c) {
  dst.FillRect(Rect::FromXYWH(x, y, width, std::max(1, thickness)), c);
}

}  // namespace

Size MeasureText(const TFont& font, const std::string& text) {
  if (text.empty()) return {0, 0};
  FaceCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  const LoadedFace* f = cache.Get(font);
  if (!f) return {0, 0};
  const LineMetrics m = Metrics(f->face);
  return {Advance(*f, CodePoints(text)), m.ascent + m.descent};
}

void DrawText(Bitmap& dst, int32_t x, int32_t y, const TFont& font, const std::string& text) {
  if (text.empty() || dst.Empty()) return;
  FaceCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  const LoadedFace* f = cache.Get(font);
  if (!f) return;
  const std::u32string points = CodePoints(text);
  const LineMetrics m = Metrics(f->face);
  // A system colour (the platform default font uses one) resolves first.
  const Bgr color = Bgr::FromColor(ResolveColor(font.Color));
  const int64_t baseline = int64_t{y} + m.ascent;
  int64_t pen = int64_t{x} << 6;  // 26.6 fixed point
  for (char32_t c : points) {
    if (!LoadGlyph(*f, c)) continue;
    FT_GlyphSlot slot = f->face->glyph;
    // Whole pixels, as a rendered glyph bitmap would be placed.
    DrawGlyph(dst, cache.Library(), slot, (pen + 32) >> 6, baseline, color);
    pen += slot->advance.x;
  }
  if (!font.Underline && !font.StrikeOut) return;
  const int32_t width = Advance(*f, points);
  const FT_Fixed scale = f->face->size->metrics.y_scale;
  int32_t thickness =
      static_cast<int32_t>((FT_MulFix(f->face->underline_thickness, scale) + 32) >> 6);
  if (thickness <= 0) thickness = std::max(1, (m.ascent + m.descent) / 14);
  if (font.Underline) {
    int32_t below =
        static_cast<int32_t>((-FT_MulFix(f->face->underline_position, scale) + 32) >> 6);
    if (below <= 0) below = std::max(1, m.descent / 2);
    Line(dst, x, static_cast<int32_t>(baseline) + below - thickness / 2, width, thickness, color);
  }
  if (font.StrikeOut) {
    int32_t above = m.ascent / 3;
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f->face, FT_SFNT_OS2));
        os2 && os2->yStrikeoutPosition > 0)
      above = static_cast<int32_t>((FT_MulFix(os2->yStrikeoutPosition, scale) + 32) >> 6);
    Line(dst, x, static_cast<int32_t>(baseline) - above, width, thickness, color);
  }
}

}  // namespace orbel::platform
