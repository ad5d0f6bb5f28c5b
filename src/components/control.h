// TGraphicControl and TWinControl: a control without a window of its own,
// drawn by the window that hosts it.
//
// The host window (a form, a preview window, or the headless surface used by
// tests) keeps the invalid area, and when it paints it hands every control
// that meets that area a canvas clipped to it, in the control's own
// coordinates. A control therefore never paints outside what was
// invalidated, which is what keeps a transition's per-frame repaint cheap.
#pragma once

#include <cstdint>
#include <vector>

#include "components/graphics.h"
#include "raster/geometry.h"

namespace orbel {

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The canvas a control paints on during one paint pass: the host's surface,
// origin at the control's top-left corner, clipped to the area being painted.
class TControlCanvas : public TCanvas {
 public:
  virtual ~TControlCanvas() = default;
  // Draws src with its top-left corner at (x, y). When src.Transparent is
  // set, the pixels of src.TransparentColor are left out and the surface
  // keeps what it showed there.
  virtual void Draw(int32_t x, int32_t y, const TBitmap& src) = 0;
  // Fills r (control coordinates) with color, a plain 0x00BBGGRR colour.
  virtual void FillRect(const Rect& r, TColor color) = 0;
  // The smallest rectangle, in the control's coordinates, holding every
  // pixel this paint can reach; nothing drawn outside it shows.
  virtual Rect ClipRect() const = 0;
};

class TGraphicControl;

// A window that hosts graphic controls.
class TWinControl {
 public:
  TWinControl() = default;
  TWinControl(const TWinControl&) = delete;
  TWinControl& operator=(const TWinControl&) = delete;
  virtual ~TWinControl();

  virtual Rect ClientRect() const = 0;
  // Adds r (client coordinates) to the invalid area. With erase, the
  // background is painted first where no opaque control covers it.
  virtual void InvalidateRect(const Rect& r, bool erase) = 0;
  // Repaints the invalid area now, before returning.
  virtual void Update() = 0;

  const std::vector<TGraphicControl*>& Controls() const { return controls_; }
  // Gives every aligned control its place; hosts call it when their client
  // area changes.
  void AlignControls();

 protected:
  // Paint handling shared by the hosts: erase (where asked and not covered by
  // an opaque control) is the host's business; this hands each visible
  // control meeting `update` to paintOne.
  template <typename F>
  void ForEachControlIn(const Rect& update, F&& paintOne);

 private:
  friend class TGraphicControl;
  std::vector<TGraphicControl*> controls_;
};

class TGraphicControl {
 public:
  TGraphicControl();
  TGraphicControl(const TGraphicControl&) = delete;
  TGraphicControl& operator=(const TGraphicControl&) = delete;
  virtual ~TGraphicControl();

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);

  int32_t Left() const { return bounds_.Left; }
  int32_t Top() const { return bounds_.Top; }
  int32_t Width() const { return bounds_.Width(); }
  int32_t Height() const { return bounds_.Height(); }
  Rect BoundsRect() const { return bounds_; }
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  void SetWidth(int32_t w) { SetBounds(Left(), Top(), w, Height()); }
  void SetHeight(int32_t h) { SetBounds(Left(), Top(), Width(), h); }
  // A graphic control has no border: its client area is its whole area.
  int32_t ClientWidth() const { return Width(); }
  int32_t ClientHeight() const { return Height(); }
  Rect ClientRect() const { return {0, 0, Width(), Height()}; }
  void SetClientSize(int32_t w, int32_t h) { SetBounds(Left(), Top(), w, h); }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign a);

  TColor Color() const { return color_; }
  void SetColor(TColor c);

  bool Visible() const { return visible_; }
  void SetVisible(bool v);

  // Opaque controls cover their whole area: the host does not paint beneath
  // them and their invalidations ask for no erase.
  bool Opaque() const { return opaque_; }

  // True from the start of the derived class's destruction on.
  bool Destroying() const { return destroying_; }

  // Marks the whole control for repaint.
  void Invalidate();
  // Repaints the host's invalid area now.
  void Update();
  // Invalidate, then Update: the whole control repainted at once.
  void Refresh() {
    Invalidate();
    Update();
  }

  // --- messages, delivered by the host --------------------------------
  // Paint message: the platform's handling runs Paint with Canvas() set.
  virtual void WMPaint(TControlCanvas& canvas);
  // Erase-background message over the control; a non-zero answer means
  // "already erased".
  virtual int32_t WMEraseBkgnd() { return 0; }
  // Size message, after the bounds changed.
  virtual void WMSize() {}
  virtual void CMMouseEnter() {}
  virtual void CMMouseLeave() {}

 protected:
  virtual void Paint() {}
  // The canvas of the paint in progress; null outside painting.
  TControlCanvas* Canvas() const { return canvas_; }
  void SetOpaque(bool v) { opaque_ = v; }
  // Derived destructors call this first, so handlers see the control going.
  void BeginDestroy() { destroying_ = true; }

 private:
  friend class TWinControl;
  TWinControl* parent_ = nullptr;
  Rect bounds_{0, 0, 0, 0};
  TAlign align_ = alNone;
  TColor color_ = static_cast<TColor>(0x8000000F);  // the face colour of buttons
  bool visible_ = true;
  bool opaque_ = false;
  bool destroying_ = false;
  TControlCanvas* canvas_ = nullptr;
};

template <typename F>
void TWinControl::ForEachControlIn(const Rect& update, F&& paintOne) {
  // Copy: a paint handler may not add or remove controls, but stay safe.
  const std::vector<TGraphicControl*> list = controls_;
  for (TGraphicControl* c : list)
    if (c->Visible() && !c->BoundsRect().Intersected(update).IsEmpty()) paintOne(*c);
}

}  // namespace orbel
