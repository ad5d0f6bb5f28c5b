// The picture-show control's state, property writers, size rules, painting
// and its side of a transition (the bitmaps and frames the driver asks for).
// The pacing is the driver's, in driver/transition_driver.cpp.
#include "pictureshow/orbelscreen.h"

#include <vector>

#include "base/muldiv.h"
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
  // A transition a worker drove ends meanwhile; the control being
  // destroyed, it fires no OnComplete.
  driver_.Shutdown();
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
  if (Busy() || screenBitmap_->Empty()) return;
  if (!screenBitmap_->Canvas.TryLock()) return;
  screenBitmap_->Canvas.Unlock();
  screenBitmap_ = std::make_unique<TBitmap>();
  Invalidate();
}

// --- transition (the driver's Host) -----------------------------------------

void TCustomOrbelscreen::Execute() {
  if (!picture_->HasGraphic()) return;
  driver_.Execute();
}

Result<void> TCustomOrbelscreen::PrepareTransition() {
  const int32_t w = picture_->Width(), h = picture_->Height();
  // All three bitmaps are sized before anything else changes, so a size
  // they refuse leaves the control as it was. A new bitmap comes up white,
  // so transparent parts of a graphic do too.
  auto oldBitmap = std::make_shared<TBitmap>();
  auto newBitmap = std::make_shared<TBitmap>();
  for (TBitmap* b : {oldBitmap.get(), newBitmap.get()})
    if (Result<void> sized = b->SetSize(w, h); !sized) return sized;
  // The old picture is what the window showed where the new one will lie,
  // background included. Painted straight to the window, the control has no
  // image of it to copy: it draws the same pixels again, from the screen
  // bitmap before it takes the new size.
  const bool direct = PaintsDirect();
  if (direct) {
    Rect next{0, 0, w, h};
    if (center_) next.Offset((ClientWidth() - w) / 2, (ClientHeight() - h) / 2);
    DrawShown(oldBitmap->Pixels(), next);
  } else if (bufferBitmap_->Empty()) {
    // The last paints went straight to the window (the way of painting
    // changed since): the buffer is composed as they showed it.
    (void)ComposeBuffer(ClientRect());
  }
  TBitmap& screen = *screenBitmap_;
  screen.Canvas.BrushColor = Color();
  if (Result<void> sized = screen.SetSize(w, h); !sized) return sized;
  UpdatePictureRect();

  if (!direct) {
    const Rect area = !stretch_      ? pictureRect_
                      : stretchFine_ ? FitRect(pictureRect_, ClientRect())
                                     : ClientRect();
    CopyRect(oldBitmap->Pixels(), {0, 0, w, h}, bufferBitmap_->Pixels(), area);
  }
  picture_->DrawOnto(newBitmap->Pixels(), 0, 0);
  StartMotion(newBitmap->Pixels());

  oldBitmap_ = std::move(oldBitmap);
  newBitmap_ = std::move(newBitmap);
  return Success();
}

void TCustomOrbelscreen::InvalidateTransition() {
  if (!inPaint_) InvalidatePictureRect({0, 0, screenBitmap_->Width(), screenBitmap_->Height()});
}

uint8_t TCustomOrbelscreen::DrawTransitionFrame(uint8_t progress, uint16_t step) {
  // Held for the whole frame: an event handler may stop the transition,
  // which lets go of the control's references.
  const std::shared_ptr<TBitmap> oldBitmap = oldBitmap_;
  const std::shared_ptr<TBitmap> newBitmap = newBitmap_;
  if (!oldBitmap || !newBitmap) return progress;  // no transition set up
  TBitmap* screen = screenBitmap_.get();

  FrameEvents events;
  auto frameEvent = [&](const TCustomDrawEvent& e) {
    return [this, &e, &newBitmap, screen] { e(this, newBitmap.get(), screen); };
  };
  if (OnBeforeNewFrame) events.OnBeforeNewFrame = frameEvent(OnBeforeNewFrame);
  if (OnCustomDraw) events.OnCustomDraw = frameEvent(OnCustomDraw);
  if (OnAfterNewFrame) events.OnAfterNewFrame = frameEvent(OnAfterNewFrame);
  events.InvalidatePictureRect = [this](const Rect& r) { InvalidatePictureRect(r); };

  ComposedFrame frame;
  {
    CanvasLock lock(screen->Canvas);
    const FrameInput in{
        oldBitmap->Pixels(), newBitmap->Pixels(), screen->Pixels(), progress, step, style_};
    frame = ComposeFrame(in, events);
  }
  if (frame.Drawn && !inPaint_) Update();
  return frame.Progress;
}

void TCustomOrbelscreen::TransitionProgressed() {
  if (OnProgress && !Destroying()) OnProgress(this);
}

void TCustomOrbelscreen::TransitionEnded(TransitionDriver::Ending how) {
  oldBitmap_.reset();
  newBitmap_.reset();
  if (how == TransitionDriver::Ending::Completed && OnComplete && !Destroying()) OnComplete(this);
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

bool TCustomOrbelscreen::PaintsDirect() const {
  return !Background() && !stretch_ && !TransparentMode;
}

const TGraphic* TCustomOrbelscreen::Background() const {
  return bgMode_ != bmNone ? bgPicture_->Graphic() : nullptr;
}

void TCustomOrbelscreen::DrawShown(Bitmap& target, const Rect& at) const {
  const Rect shown = at.Intersected(ClientRect());
  if (shown.IsEmpty()) return;
  target.FillRect(shown.Offsetted(-at.Left, -at.Top), Bgr::FromColor(ColorToRGB(Color())));
  const TBitmap& screen = *screenBitmap_;
  if (screen.Empty()) return;
  const Rect placed =
      Rect::FromXYWH(pictureRect_.Left, pictureRect_.Top, screen.Width(), screen.Height());
  const Rect part = placed.Intersected(shown);
  if (part.IsEmpty()) return;
  CopyRect(target, part.Offsetted(-at.Left, -at.Top), screen.Pixels(),
           part.Offsetted(-placed.Left, -placed.Top));
}

void TCustomOrbelscreen::Paint() {
  // A control too large for a bitmap paints nothing.
  if (!Bitmap::SizeAllowed(ClientWidth(), ClientHeight()) || ClientRect().IsEmpty()) return;
  if (PaintsDirect())
    PaintDirect();
  else
    PaintBuffered();
}

void TCustomOrbelscreen::PaintDirect() {
  // Nothing is kept between paints: a buffer left from another way of
  // painting goes.
  if (!bufferBitmap_->Empty()) bufferBitmap_ = std::make_unique<TBitmap>();
  TControlCanvas* canvas = Canvas();
  const Rect area = canvas->ClipRect().Intersected(ClientRect());
  if (area.IsEmpty()) return;
  // The picture goes from the screen bitmap to the window in one pass; the
  // colour fills the rest of what this paint reaches.
  const TBitmap& screen = *screenBitmap_;
  const Rect placed = screen.Empty() ? Rect{0, 0, 0, 0}
                                     : Rect::FromXYWH(pictureRect_.Left, pictureRect_.Top,
                                                      screen.Width(), screen.Height());
  std::vector<Rect> around;
  AppendRectsOutside(area, placed, around);
  CanvasLock lock(*canvas);
  const TColor color = ColorToRGB(Color());
  for (const Rect& r : around) canvas->FillRect(r, color);
  if (!placed.Intersected(area).IsEmpty()) canvas->Draw(placed.Left, placed.Top, screen);
}

void TCustomOrbelscreen::PaintBuffered() {
  TControlCanvas* canvas = Canvas();
  // Only the part this paint reaches shows, so with the plain picture over
  // a plain colour only that part is recomposed; the rest of the buffer
  // keeps what was last painted there. A background picture or a stretched
  // picture recomposes the whole buffer.
  const Rect client = ClientRect();
  const Rect area = (Background() || stretch_) ? client : canvas->ClipRect().Intersected(client);
  if (!ComposeBuffer(area)) return;
  TBitmap& buffer = *bufferBitmap_;
  CanvasLock lock(*canvas);
  buffer.Transparent = TransparentMode;
  if (TransparentMode) buffer.TransparentColor = TransparentColor;
  canvas->Draw(0, 0, buffer);
}

bool TCustomOrbelscreen::ComposeBuffer(const Rect& area) {
  TBitmap& buffer = *bufferBitmap_;
  if (!buffer.SetSize(ClientWidth(), ClientHeight()) || buffer.Empty()) return false;
  const Rect client = ClientRect();
  const TGraphic* bg = Background();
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
  return true;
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
