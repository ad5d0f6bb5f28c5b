// The headless host window: a surface in memory painted like a window.
#include "hosts/headless/headless_window.h"

#include <algorithm>
#include <cstring>

namespace orbel::platform {
namespace {

// Canvas for one control on the headless window. The control draws in its own coordinates, origin_
// moves them into the window, and each write is cut to every rectangle of clip_ and to the
// target's extent. Update builds one only when clip_ holds at least one rectangle, which
// ClipRect's front() needs.
class SurfaceCanvas final : public TControlCanvas {
 public:
  SurfaceCanvas(PaintTarget& target, Point origin, std::vector<Rect> clip)
      : target_(target), origin_(origin), clip_(std::move(clip)) {}

  void Draw(int32_t x, int32_t y, const TBitmap& src) override {
    const Bitmap& s = src.Pixels();
    const Rect placed = Rect::FromXYWH(x + origin_.X, y + origin_.Y, s.Width(), s.Height());
    const Bgr key = Bgr::FromColor(ColorToRGB(src.TransparentColor));
    const Rect bounds = Rect::FromSize(target_.Extent());
    for (const Rect& c : clip_) {
      const Rect t = placed.Intersected(c).Intersected(bounds);
      if (t.IsEmpty()) continue;
      for (int32_t row = t.Top; row < t.Bottom; ++row) {
        // Start of the visible span in the 24-bit source row, at 3 bytes a pixel. For example,
        // placed.Left 10 and t.Left 14 start it 4 pixels in, which is 12 bytes.
        const uint8_t* sp = s.Row(row - placed.Top) + static_cast<size_t>(t.Left - placed.Left) * 3;
        if (!src.Transparent) {
          target_.PutRow(t.Left, row, sp, t.Width());
          continue;
        }
        // Runs of pixels other than the key colour.
        for (int32_t i = 0; i < t.Width();) {
          // The source pixel is compared byte by byte in B, G, R order, the order a 24-bit row
          // holds the key's channels.
          auto keyed = [&](int32_t k) {
            const uint8_t* p = sp + static_cast<size_t>(k) * 3;
            return p[0] == key.B && p[1] == key.G && p[2] == key.R;
          };
          if (keyed(i)) {
            ++i;
            continue;
          }
          // Each run of pixels that are not the key goes out in one PutRow. For a row
          // key,A,B,key,C that is two calls: pixels 1 to 2, then pixel 4.
          int32_t j = i + 1;
          while (j < t.Width() && !keyed(j)) ++j;
          target_.PutRow(t.Left + i, row, sp + static_cast<size_t>(i) * 3, j - i);
          i = j;
        }
      }
    }
  }

  void FillRect(const Rect& r, TColor color) override {
    const Rect placed =
        r.Offsetted(origin_.X, origin_.Y).Intersected(Rect::FromSize(target_.Extent()));
    for (const Rect& c : clip_) {
      const Rect t = placed.Intersected(c);
      if (!t.IsEmpty()) target_.FillRect(t, Bgr::FromColor(color));
    }
  }

  // The bounding box of all clip rectangles, moved back into control coordinates. For example,
  // clips (10,10,20,20) and (30,5,40,15) with origin (10,5) give (10,5,40,20), returned as
  // (0,0,30,15).
  Rect ClipRect() const override {
    Rect box = clip_.front();
    for (const Rect& c : clip_) box.Bound(c);
    return box.Offsetted(-origin_.X, -origin_.Y);
  }

 private:
  PaintTarget& target_;
  Point origin_;
  std::vector<Rect> clip_;
};

}  // namespace

void BitmapTarget::PutRow(int32_t x, int32_t y, const uint8_t* bgr, int32_t n) {
  std::memcpy(bitmap_.Row(y) + static_cast<size_t>(x) * 3, bgr, static_cast<size_t>(n) * 3);
}

HeadlessWindow::HeadlessWindow(int32_t width, int32_t height, TColor background)
    : surface_(width, height),
      target_(std::make_unique<BitmapTarget>(surface_)),
      inMemory_(true),
      background_(background) {
  // Filled at once, so areas no control covers show the background before the first Update.
  surface_.Fill(Bgr::FromColor(ColorToRGB(background_)));
}

HeadlessWindow::HeadlessWindow(std::unique_ptr<PaintTarget> target, TColor background)
    : target_(std::move(target)), background_(background) {
  target_->FillRect(ClientRect(), Bgr::FromColor(ColorToRGB(background_)));
}

void HeadlessWindow::InvalidateRect(const Rect& r, bool erase) {
  const Rect c = r.Intersected(ClientRect());
  // Only the part inside the client area is kept, and an empty one is dropped. Overlapping or
  // repeated rectangles stay separate entries and are each handled by Update.
  if (!c.IsEmpty()) invalid_.push_back({c, erase});
}

void HeadlessWindow::SetClientSize(int32_t width, int32_t height) {
  // A size no bitmap can hold keeps the window as it was.
  if (inMemory_) (void)surface_.Resize(width, height, Bgr::FromColor(ColorToRGB(background_)));
  AlignControls();
}

void HeadlessWindow::Update() {
  if (invalid_.empty()) return;
  // The list is moved out and then cleared, so it is surely empty. Any InvalidateRect made while
  // controls paint goes into a fresh list for the next Update.
  const std::vector<Invalid> pass = std::move(invalid_);
  invalid_.clear();
  ++PaintCount;

  // Erase where asked, except below opaque controls, which cover their area.
  const Bgr bg = Bgr::FromColor(ColorToRGB(background_));
  for (const Invalid& inv : pass) {
    if (!inv.erase) continue;
    // Starts as the whole rectangle. Each covering control replaces the pieces with the parts that
    // lie outside its bounds.
    std::vector<Rect> left{inv.r};
    for (TGraphicControl* c : Controls()) {
      if (!c->Visible() || !(c->Opaque() || c->WMEraseBkgnd() != 0)) continue;
      std::vector<Rect> next;
      for (const Rect& r : left) AppendRectsOutside(r, c->BoundsRect(), next);
      left.swap(next);
    }
    for (const Rect& r : left) {
      const Rect t = r.Intersected(ClientRect());
      if (!t.IsEmpty()) target_->FillRect(t, bg);
    }
  }

  // The union of this pass's rectangles only selects the controls to visit. Each control's clip is
  // then built from the separate rectangles, so a control lying in a gap between them gets no clip
  // and is skipped.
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
    // The origin is the control's top-left corner, so the control's own (0,0) lands there.
    SurfaceCanvas canvas(*target_, {c.Left(), c.Top()}, std::move(clip));
    c.WMPaint(canvas);
  });
}

}  // namespace orbel::platform
