// Graphic controls and the windows that host them: parent links, bounds,
// alignment and invalidation, shared by every host implementation.
#include <algorithm>

#include "components/control.h"

namespace orbel {

TWinControl::~TWinControl() {
  // Controls that outlive their host lose the link, so a later SetParent or Invalidate on them
  // does not reach the destroyed window.
  for (TGraphicControl* c : controls_) c->parent_ = nullptr;
}

void TWinControl::AlignControls() {
  const Rect client = ClientRect();
  // The loop walks a copy, so changes to controls_ made while bounds are set do not disturb it.
  // Only alClient controls move; the rest keep their bounds.
  for (TGraphicControl* c : std::vector<TGraphicControl*>(controls_))
    if (c->Align() == alClient)
      c->SetBounds(client.Left, client.Top, client.Width(), client.Height());
}

TGraphicControl::TGraphicControl() = default;

TGraphicControl::~TGraphicControl() { SetParent(nullptr); }

void TGraphicControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) {
    // Invalidating before leaving makes the old host repaint the area the control covered.
    Invalidate();
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  parent_ = parent;
  if (parent_) {
    parent_->controls_.push_back(this);
    if (align_ == alClient) parent_->AlignControls();
    Invalidate();
  }
}

void TGraphicControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Negative sizes clamp to zero, and an unchanged rectangle does no repaint work.
  width = std::max(width, 0);
  height = std::max(height, 0);
  const Rect next{left, top, left + width, top + height};
  if (next == bounds_) return;
  // The old area shows what lies beneath now.
  if (parent_ && visible_ && !bounds_.IsEmpty()) parent_->InvalidateRect(bounds_, true);
  bounds_ = next;
  WMSize();
  Invalidate();
}

void TGraphicControl::SetAlign(TAlign a) {
  if (a == align_) return;
  align_ = a;
  if (parent_ && align_ == alClient) parent_->AlignControls();
}

void TGraphicControl::SetColor(TColor c) {
  if (c == color_) return;
  color_ = c;
  Invalidate();
}

void TGraphicControl::SetVisible(bool v) {
  if (v == visible_) return;
  // InvalidateRect is called directly because Invalidate skips hidden controls. This way both
  // hiding and showing repaint the area, with erase.
  if (parent_) parent_->InvalidateRect(bounds_, true);
  visible_ = v;
}

void TGraphicControl::Invalidate() {
  if (parent_ && visible_ && !bounds_.IsEmpty()) parent_->InvalidateRect(bounds_, !opaque_);
}

void TGraphicControl::Update() {
  if (parent_) parent_->Update();
}

void TGraphicControl::WMPaint(TControlCanvas& canvas) {
  TControlCanvas* previous = canvas_;
  canvas_ = &canvas;
  // The previous canvas is restored on every exit, so Canvas() stays null outside painting and a
  // nested paint gets its caller's canvas back.
  try {
    Paint();
  } catch (...) {
    canvas_ = previous;
    throw;
  }
  canvas_ = previous;
}

}  // namespace orbel
