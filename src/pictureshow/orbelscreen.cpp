// The picture-show control's state, property writers, size rules and
// painting. The transition driver is in driver/transition.cpp.
#include "pictureshow/orbelscreen.h"

#include "base/muldiv.h"
#include "pictureshow/driver/animate_thread.h"
#include "pictureshow/driver/step_rule.h"
#include "raster/blit.h"

namespace orbel {

TCustomOrbelscreen::TCustomOrbelscreen(platform::FileSystem& files)
    : picture_(std::make_unique<TPicture>()),
      bgPicture_(std::make_unique<TPicture>()),
      preparation_({}, files, *picture_, {Width(), Height()}, ColorToRGB(Color())),
      screenBitmap_(std::make_unique<TBitmap>()),
      bufferBitmap_(std::make_unique<TBitmap>()) {
  // The control covers its whole area: the parent never paints beneath it
  // and its invalidations ask for no erase.
  SetOpaque(true);
  picture_->OnChange = [this] { PictureChanged(); };
  bgPicture_->OnChange = [this] { BgPictureChanged(); };
  SetBounds(Left(), Top(), 100, 100);
}

TCustomOrbelscreen::~TCustomOrbelscreen() {
  BeginDestroy();
  if (animateThread_) animateThread_->Terminate();
  // Each worker's end notification runs DoComplete meanwhile; the control
  // being destroyed, it fires no OnComplete.
  WaitForWorkers();
  picture_->OnChange = nullptr;
  bgPicture_->OnChange = nullptr;
}

// --- property writers -------------------------------------------------------

void TCustomOrbelscreen::SetBgMode(TBackgroundMode v) {
  if (v == bgMode_) return;
  bgMode_ = v;
  if (bgPicture_->HasGraphic()) InvalidateUnlessPainting();
}

void TCustomOrbelscreen::SetAutoSize(bool v) {
  if (v == autoSize_) return;
  autoSize_ = v;
  if (autoSize_) ApplyAutoSize();
}

void TCustomOrbelscreen::SetCenter(bool v) {
  if (v == center_) return;
  center_ = v;
  if (!picture_->HasGraphic()) return;
  UpdatePictureRect();
  if (!screenBitmap_->Empty()) InvalidateUnlessPainting();
}

void TCustomOrbelscreen::SetStretch(bool v) {
  if (v == stretch_) return;
  stretch_ = v;
  if (!screenBitmap_->Empty()) InvalidateUnlessPainting();
}

void TCustomOrbelscreen::SetStretchFine(bool v) {
  if (v == stretchFine_) return;
  stretchFine_ = v;
  if (!screenBitmap_->Empty()) InvalidateUnlessPainting();
}

void TCustomOrbelscreen::SetStep(uint32_t v) { step_.store(ClampStep(v)); }

// --- size rules -------------------------------------------------------------

void TCustomOrbelscreen::UpdatePictureRect() {
  if (screenBitmap_->Empty()) return;
  const int32_t sw = screenBitmap_->Width(), sh = screenBitmap_->Height();
  pictureRect_ = {0, 0, sw, sh};
  if (center_) pictureRect_.Offset((ClientWidth() - sw) / 2, (ClientHeight() - sh) / 2);
}

void TCustomOrbelscreen::ApplyAutoSize() {
  if (picture_->HasGraphic() && Align() == alNone)
    SetClientSize(picture_->Width(), picture_->Height());
}

void TCustomOrbelscreen::PictureChanged() {
  if (Destroying()) return;
  if (picture_->HasGraphic() && autoSize_) ApplyAutoSize();
  if (OnChange) OnChange(this);
  // A handler may have changed Color between two steps of a preparation.
  preparation_.SetColor(ColorToRGB(Color()));
}

// --- picture loading and preparation ----------------------------------------

TPicturePreparation& TCustomOrbelscreen::Preparation() {
  preparation_.SetColor(ColorToRGB(Color()));
  return preparation_;
}

Result<void> TCustomOrbelscreen::LoadFromFile(const std::string& fileName) {
  return Preparation().LoadFromFile(fileName);
}

Result<void> TCustomOrbelscreen::LoadFromMemory(const std::string& fileName,
                                                std::span<const uint8_t> bytes) {
  return Preparation().LoadFromMemory(fileName, bytes);
}

void TCustomOrbelscreen::BgPictureChanged() {
  if (bgMode_ != bmNone) InvalidateUnlessPainting();
}

void TCustomOrbelscreen::Clear() {
  if (busy_ || screenBitmap_->Empty()) return;
  if (!screenBitmap_->Canvas.TryLock()) return;
  screenBitmap_->Canvas.Unlock();
  screenBitmap_ = std::make_unique<TBitmap>();
  Invalidate();
}

// --- invalidation and painting ----------------------------------------------

void TCustomOrbelscreen::InvalidatePictureRect(Rect r) {
  if (stretch_) {
    const Rect t = stretchFine_ ? FitRect(pictureRect_, ClientRect()) : ClientRect();
    const int32_t pw = pictureRect_.Width(), ph = pictureRect_.Height();
    r = {t.Left + MulDiv(r.Left, t.Width(), pw), t.Top + MulDiv(r.Top, t.Height(), ph),
         t.Left + MulDiv(r.Right, t.Width(), pw), t.Top + MulDiv(r.Bottom, t.Height(), ph)};
  } else {
    if (center_) r.Offset(pictureRect_.Left, pictureRect_.Top);
    r.Intersect(pictureRect_);
  }
  if (Destroying() || !Parent()) return;
  r.Offset(Left(), Top());
  Parent()->InvalidateRect(r, false);
}

void TCustomOrbelscreen::Paint() {
  TBitmap& buffer = *bufferBitmap_;
  // A control too large for a bitmap paints nothing.
  if (!buffer.SetSize(ClientWidth(), ClientHeight()) || buffer.Empty()) return;
  const Rect client = ClientRect();
  TControlCanvas* canvas = Canvas();
  const TGraphic* bg = bgMode_ != bmNone ? bgPicture_->Graphic() : nullptr;
  // Only the part this paint reaches shows, so with the plain picture over
  // a plain colour only that part is recomposed; the rest of the buffer
  // keeps what was last painted there. A background picture or a stretched
  // picture recomposes the whole buffer.
  const Rect area = (bg || stretch_) ? client : canvas->ClipRect().Intersected(client);
  {
    CanvasLock lock(buffer.Canvas);
    Bitmap& b = buffer.Pixels();
    b.FillRect(area, Bgr::FromColor(ColorToRGB(Color())));
    if (bg) {
      switch (bgMode_) {
        case bmTiled: TileDraw(b, client, bg); break;
        case bmStretched: StretchDrawGraphic(b, client, *bg); break;
        case bmCentered:
          DrawGraphic(b, (client.Width() - bg->Pixels.Width()) / 2,
                      (client.Height() - bg->Pixels.Height()) / 2, *bg);
          break;
        case bmNone: break;
      }
    }
    const TBitmap& screen = *screenBitmap_;
    if (!screen.Empty()) {
      const Bitmap& s = screen.Pixels();
      if (!stretch_) {
        const Rect placed =
            Rect::FromXYWH(pictureRect_.Left, pictureRect_.Top, s.Width(), s.Height());
        const Rect part = placed.Intersected(area);
        CopyRect(b, part, s, part.Offsetted(-placed.Left, -placed.Top));
      } else {
        CopyRect(b, stretchFine_ ? FitRect(pictureRect_, client) : client, s, s.Bounds());
      }
    }
  }
  CanvasLock lock(*canvas);
  buffer.Transparent = TransparentMode;
  if (TransparentMode) buffer.TransparentColor = TransparentColor;
  canvas->Draw(0, 0, buffer);
}

// --- messages ---------------------------------------------------------------

void TCustomOrbelscreen::WMPaint(TControlCanvas& canvas) {
  // A paint request from another thread, or one arriving while painting
  // (a frame event handler repainting), is dropped.
  if (inPaint_ || !InMainThread()) return;
  inPaint_ = true;
  try {
    TGraphicControl::WMPaint(canvas);
  } catch (...) {
    inPaint_ = false;
    throw;
  }
  inPaint_ = false;
}

void TCustomOrbelscreen::WMSize() {
  TGraphicControl::WMSize();
  // Preparation fits to the size the control has now (AutoSize may resize
  // it to the picture between two steps).
  preparation_.SetTargetSize({Width(), Height()});
  if (!picture_->HasGraphic()) return;
  UpdatePictureRect();
  if (!screenBitmap_->Empty()) InvalidateUnlessPainting();
}

void TCustomOrbelscreen::CMMouseEnter() {
  TGraphicControl::CMMouseEnter();
  if (OnMouseEnter) OnMouseEnter(this);
}

void TCustomOrbelscreen::CMMouseLeave() {
  TGraphicControl::CMMouseLeave();
  if (OnMouseLeave) OnMouseLeave(this);
}

}  // namespace orbel
