// The headless host window: a surface in memory painted like a window.
#include "hosts/headless/headless_window.h"

#include <algorithm>
#include <cstring>

namespace orbel::platform {
namespace {

class SurfaceCanvas final : public TControlCanvas {
 public:
  SurfaceCanvas(Bitmap& surface, Point origin, std::vector<Rect> clip)
      : surface_(surface), origin_(origin), clip_(std::move(clip)) {}

  void Draw(int32_t x, int32_t y, const TBitmap& src) override {
    const Bitmap& s = src.Pixels();
    const Rect placed = Rect::FromXYWH(x + origin_.X, y + origin_.Y, s.Width(), s.Height());
    const Bgr key = Bgr::FromColor(ColorToRGB(src.TransparentColor));
    for (const Rect& c : clip_) {
      const Rect t = placed.Intersected(c).Intersected(surface_.Bounds());
      if (t.IsEmpty()) continue;
      for (int32_t row = t.Top; row < t.Bottom; ++row) {
        const uint8_t* sp = s.Row(row - placed.Top) + static_cast<size_t>(t.Left - placed.Left) * 3;
        uint8_t* dp = surface_.Row(row) + static_cast<size_t>(t.Left) * 3;
        if (!src.Transparent) {
          std::memcpy(dp, sp, static_cast<size_t>(t.Width()) * 3);
          continue;
        }
        for (int32_t i = 0; i < t.Width(); ++i, sp += 3, dp += 3)
          if (sp[0] != key.B || sp[1] != key.G || sp[2] != key.R) std::memcpy(dp, sp, 3);
      }
    }
  }

  void FillRect(const Rect& r, TColor color) override {
    const Rect placed = r.Offsetted(origin_.X, origin_.Y);
    for (const Rect& c : clip_) surface_.FillRect(placed.Intersected(c), Bgr::FromColor(color));
  }

  Rect ClipRect() const override {
    Rect box = clip_.front();
    for (const Rect& c : clip_) box.Bound(c);
    return box.Offsetted(-origin_.X, -origin_.Y);
  }

 private:
  Bitmap& surface_;
  Point origin_;
  std::vector<Rect> clip_;
};

}  // namespace

HeadlessWindow::HeadlessWindow(int32_t width, int32_t height, TColor background)
    : surface_(width, height), background_(background) {
  surface_.Fill(Bgr::FromColor(ColorToRGB(background_)));
}

void HeadlessWindow::InvalidateRect(const Rect& r, bool erase) {
  const Rect c = r.Intersected(ClientRect());
  if (!c.IsEmpty()) invalid_.push_back({c, erase});
}

void HeadlessWindow::SetClientSize(int32_t width, int32_t height) {
  // A size no bitmap can hold keeps the window as it was.
  (void)surface_.Resize(width, height, Bgr::FromColor(ColorToRGB(background_)));
  AlignControls();
}

void HeadlessWindow::Update() {
  if (invalid_.empty()) return;
  const std::vector<Invalid> pass = std::move(invalid_);
  invalid_.clear();
  ++PaintCount;

  // Erase where asked, except below opaque controls, which cover their area.
  const Bgr bg = Bgr::FromColor(ColorToRGB(background_));
  for (const Invalid& inv : pass) {
    if (!inv.erase) continue;
    std::vector<Rect> left{inv.r};
    for (TGraphicControl* c : Controls()) {
      if (!c->Visible() || !(c->Opaque() || c->WMEraseBkgnd() != 0)) continue;
      std::vector<Rect> next;
      for (const Rect& r : left) AppendRectsOutside(r, c->BoundsRect(), next);
      left.swap(next);
    }
    for (const Rect& r : left) surface_.FillRect(r, bg);
  }

  Rect bounds = pass.front().r;
  for (const Invalid& inv : pass) {
    PaintedRects.push_back(inv.r);
    bounds.Left = std::min(bounds.Left, inv.r.Left);
    bounds.Top = std::min(bounds.Top, inv.r.Top);
    bounds.Right = std::max(bounds.Right, inv.r.Right);
    bounds.Bottom = std::max(bounds.Bottom, inv.r.Bottom);
  }
  ForEachControlIn(bounds, [&](TGraphicControl& c) {
    std::vector<Rect> clip;
    for (const Invalid& inv : pass) {
      const Rect r = inv.r.Intersected(c.BoundsRect());
      if (!r.IsEmpty()) clip.push_back(r);
    }
    if (clip.empty()) return;
    SurfaceCanvas canvas(surface_, {c.Left(), c.Top()}, std::move(clip));
    c.WMPaint(canvas);
  });
}

}  // namespace orbel::platform
