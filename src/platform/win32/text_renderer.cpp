// Caption text on Windows: GDI draws it in the caption's font with a clear
// background, and measures it with the same font.
//
// Our bitmaps are not GDI objects, so drawing copies the area the text can
// touch into a small DIB section, lets GDI draw there (transparent
// background: what is under the text stays), and copies it back. The area
// is the measured cell widened by the font's height on each side, for
// italic overhang and the first glyph's left bearing.
#include <windows.h>
// The platform names its own text call DrawText; ours keeps the engine's name.
#undef DrawText

#include <algorithm>
#include <cstring>
#include <string>

#include "base/text_encoding.h"
#include "platform/system_colors.h"
#include "platform/text_renderer.h"

namespace orbel::platform {
namespace {

// The engine's rule (base/text_encoding.h): valid UTF-8 is UTF-8, anything
// else is in the system's ANSI code page.
std::wstring Wide(const std::string& text) {
  if (text.empty() || text.size() > INT32_MAX / 2) return {};
  const int n = static_cast<int>(text.size());
  const UINT page = IsValidUtf8(text) ? CP_UTF8 : CP_ACP;
  const int len = MultiByteToWideChar(page, 0, text.data(), n, nullptr, 0);
  if (len <= 0) return {};
  std::wstring out(static_cast<size_t>(len), L'\0');
  if (MultiByteToWideChar(page, 0, text.data(), n, out.data(), len) != len) return {};
  return out;
}

// A font and a memory device context with it selected, for one call.
class FontDc {
 public:
  explicit FontDc(const TFont& font) {
    dc_ = CreateCompatibleDC(nullptr);
    LOGFONTA lf{};
    // A negative height asks for the character height (the em), as point
    // sizes mean it.
    lf.lfHeight = -MulDiv(font.Size, kTextDpi, 72);
    lf.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.Italic;
    lf.lfUnderline = font.Underline;
    lf.lfStrikeOut = font.StrikeOut;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    lstrcpynA(lf.lfFaceName, font.Name.c_str(), LF_FACESIZE);
    font_ = CreateFontIndirectA(&lf);
    if (dc_ && font_) old_ = SelectObject(dc_, font_);
  }
  ~FontDc() {
    if (old_) SelectObject(dc_, old_);
    if (font_) DeleteObject(font_);
    if (dc_) DeleteDC(dc_);
  }
  FontDc(const FontDc&) = delete;
  FontDc& operator=(const FontDc&) = delete;

  bool Ok() const { return old_ != nullptr; }
  HDC Dc() const { return dc_; }
  HFONT Font() const { return font_; }

 private:
  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

Size Extent(HDC dc, const std::wstring& text) {
  SIZE s{0, 0};
  if (text.empty() || !GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &s))
    return {0, 0};
  return {static_cast<int32_t>(s.cx), static_cast<int32_t>(s.cy)};
}

}  // namespace

Size MeasureText(const TFont& font, const std::string& text) {
  FontDc f(font);
  if (!f.Ok()) return {0, 0};
  return Extent(f.Dc(), Wide(text));
}

void DrawText(Bitmap& dst, int32_t x, int32_t y, const TFont& font, const std::string& text) {
  if (dst.Empty()) return;
  const std::wstring wide = Wide(text);
  FontDc f(font);
  if (!f.Ok() || wide.empty()) return;
  const Size cell = Extent(f.Dc(), wide);
  if (cell.Width <= 0 || cell.Height <= 0) return;
  const int64_t pad = cell.Height;
  const Rect reach{
      static_cast<int32_t>(std::max<int64_t>(int64_t{x} - pad, INT32_MIN)),
      static_cast<int32_t>(std::max<int64_t>(int64_t{y} - pad / 4, INT32_MIN)),
      static_cast<int32_t>(std::min<int64_t>(int64_t{x} + cell.Width + pad, INT32_MAX)),
      static_cast<int32_t>(std::min<int64_t>(int64_t{y} + cell.Height + pad / 4 + 1, INT32_MAX))};
  const Rect area = reach.Intersected(dst.Bounds());
  if (area.Width() <= 0 || area.Height() <= 0) return;

  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = area.Width();
  bi.bmiHeader.biHeight = -area.Height();  // top-down, as our rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(f.Dc(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib || !bits) {
    if (dib) DeleteObject(dib);
    return;
  }
  const size_t stride = Bitmap::StrideFor(area.Width());
  const size_t rowBytes = static_cast<size_t>(area.Width()) * 3;
  auto* base = static_cast<uint8_t*>(bits);
  for (int32_t r = 0; r < area.Height(); ++r)
    std::memcpy(base + stride * r, dst.Row(area.Top + r) + static_cast<size_t>(area.Left) * 3,
                rowBytes);
  HGDIOBJ oldBitmap = SelectObject(f.Dc(), dib);
  SetBkMode(f.Dc(), TRANSPARENT);
  SetTextColor(f.Dc(), static_cast<COLORREF>(ResolveColor(font.Color)));
  SetTextAlign(f.Dc(), TA_LEFT | TA_TOP | TA_NOUPDATECP);
  TextOutW(f.Dc(), x - area.Left, y - area.Top, wide.data(), static_cast<int>(wide.size()));
  GdiFlush();
  for (int32_t r = 0; r < area.Height(); ++r)
    std::memcpy(dst.Row(area.Top + r) + static_cast<size_t>(area.Left) * 3, base + stride * r,
                rowBytes);
  SelectObject(f.Dc(), oldBitmap);
  DeleteObject(dib);
}

}  // namespace orbel::platform
