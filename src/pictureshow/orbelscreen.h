// The picture-show control: a graphic control that shows one picture over a
// background and animates the change to a newly assigned picture.
//
// The control keeps the shown image in ScreenBitmap and paints through a
// back buffer (BufferBitmap) the size of the control, so a frame reaches the
// screen in one copy and only the area the frame changed is repainted.
//
// A transition runs from Execute: PrepareTransition snapshots what the
// control shows where the new picture will lie (OldBitmap) and copies the
// new picture (NewBitmap); then Progress moves by Step, at most once every
// Delay milliseconds, and every move composes and repaints one frame. A
// worker thread (TAnimateThread) or a message-pumping loop paces the steps;
// the steps themselves always run on the user-interface thread. The worker
// reads a handful of fields while the user-interface thread writes them, so
// those are atomics.
//
//   Idle --Execute--> Driven --end--> Idle (OnComplete)
//                     Driven --Stop--> Idle (no OnComplete)
//   Execute with Manual, or Manual on while Driven --> Held
//   Held --Manual off--> Driven;  Held --Stop--> Idle
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "pictureshow/compositor/draw_frame.h"
#include "pictureshow/loading/picture_preparation.h"
#include "pictureshow/picture.h"
#include "platform/application.h"
#include "platform/control.h"
#include "platform/graphics.h"
#include "platform/thread.h"
#include "platform/tick_source.h"
#include "raster/bitmap.h"
#include "raster/geometry.h"

namespace orbel {

using platform::TAlign;
using platform::TBitmap;
using platform::TThreadPriority;

enum TBackgroundMode : uint8_t { bmNone, bmTiled, bmStretched, bmCentered };

class TCustomOrbelscreen;
class TAnimateThread;

using TNotifyEvent = std::function<void(TCustomOrbelscreen* Sender)>;
using TCustomDrawEvent =
    std::function<void(TCustomOrbelscreen* Sender, TBitmap* Picture, TBitmap* Screen)>;

// The largest rectangle of src's proportions that fits in bounds, centred in
// it (it enlarges as well as reduces).
Rect FitRect(const Rect& src, const Rect& bounds);

// Tiles graphic over r from r's top-left corner, one tile more than fits on
// each axis; what reaches past the canvas is clipped by it.
void TileDraw(Bitmap& canvas, const Rect& r, const TGraphic* graphic);

class TCustomOrbelscreen : public platform::TGraphicControl, public TPicturePreparation {
 public:
  TCustomOrbelscreen();
  ~TCustomOrbelscreen() override;

  // --- pictures ---------------------------------------------------------
  TPicture& Picture() { return *picture_; }
  const TPicture& Picture() const { return *picture_; }
  void SetPicture(const TPicture* p) { picture_->Assign(p); }
  TPicture& BgPicture() { return *bgPicture_; }
  void SetBgPicture(const TPicture* p) { bgPicture_->Assign(p); }

  TBackgroundMode BgMode() const { return bgMode_; }
  void SetBgMode(TBackgroundMode v);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool Center() const { return center_; }
  void SetCenter(bool v);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  bool StretchFine() const { return stretchFine_; }
  void SetStretchFine(bool v);

  // --- transition settings ---------------------------------------------
  bool Threaded() const { return threaded_; }
  void SetThreaded(bool v) { threaded_ = v; }
  TThreadPriority ThreadPriority() const { return threadPriority_; }
  void SetThreadPriority(TThreadPriority v) { threadPriority_ = v; }
  bool Manual() const { return manual_.load(); }
  void SetManual(bool v);
  TShowStyle Style() const { return style_; }
  void SetStyle(TShowStyle v) { style_ = v; }
  uint16_t Step() const { return step_.load(); }
  void SetStep(uint16_t v);
  uint16_t Delay() const { return delay_.load(); }
  void SetDelay(uint16_t v) { delay_.store(v); }
  uint8_t Progress() const { return progress_.load(); }
  void SetProgress(uint32_t value);
  bool Reverse() const { return reverse_.load(); }
  void SetReverse(bool v) { reverse_.store(v); }

  bool TransparentMode = false;
  TColor TransparentColor = 0;

  // --- transition --------------------------------------------------------
  void Execute();
  void Stop();
  bool Busy() const { return busy_; }
  void Clear();

  // --- state read by the styles, the tool and tests -------------------------
  TBitmap& ScreenBitmap() { return *screenBitmap_; }
  TBitmap& BufferBitmap() { return *bufferBitmap_; }
  TBitmap* OldBitmap() { return oldBitmap_.get(); }
  TBitmap* NewBitmap() { return newBitmap_.get(); }
  Rect PictureRect() const { return pictureRect_; }
  bool InPaint() const { return inPaint_; }
  bool Stopping() const { return stopping_.load(); }
  // Whether a worker is driving the transition now.
  bool HasAnimateThread() const { return animateThread_ != nullptr; }

  // --- helpers the styles and the loading use ------------------------------
  void InvalidatePictureRect(Rect r);
  void UpdatePictureRect();
  void ApplyAutoSize();
  // Composes the frame for the current Progress and repaints it.
  void DrawFrame();

  // Where the driver reads time and sleeps; the system's by default. The
  // source must outlive every transition that uses it.
  void SetTickSource(platform::TickSource* source) {
    ticks_ = source ? source : &platform::SystemTicks();
  }

  // --- events --------------------------------------------------------------
  TNotifyEvent OnChange, OnProgress, OnComplete, OnMouseEnter, OnMouseLeave;
  TCustomDrawEvent OnCustomDraw, OnBeforeNewFrame, OnAfterNewFrame;

  // --- messages --------------------------------------------------------------
  void WMPaint(platform::TControlCanvas& canvas) override;
  int32_t WMEraseBkgnd() override { return 1; }
  void WMSize() override;
  void CMMouseEnter() override;
  void CMMouseLeave() override;

  // TPictureHost
  TPicture& HostPicture() override { return *picture_; }
  TColor HostColor() const override { return platform::ColorToRGB(Color()); }
  int32_t HostWidth() const override { return Width(); }
  int32_t HostHeight() const override { return Height(); }

 protected:
  void Paint() override;
  virtual void PictureChanged();
  void BgPictureChanged();

 private:
  friend class TAnimateThread;

  void PrepareTransition();
  void Animate();
  // One frame step: Progress moves by Step towards the end.
  void StepFrame();
  bool AtEnd() const;
  void DoComplete();
  void StretchGraphic(Bitmap& dst, const Rect& r, const TGraphic& g);

  std::unique_ptr<TPicture> picture_;
  std::unique_ptr<TPicture> bgPicture_;
  TBackgroundMode bgMode_ = bmTiled;
  bool autoSize_ = true;
  bool center_ = false;
  bool stretch_ = false;
  bool stretchFine_ = false;
  bool threaded_ = true;
  TThreadPriority threadPriority_ = platform::tpNormal;
  TShowStyle style_ = 101;
  // Read by the worker between its steps; written on the user-interface
  // thread only.
  std::atomic<bool> manual_{false};
  std::atomic<uint16_t> step_{4};
  std::atomic<uint16_t> delay_{30};
  std::atomic<uint8_t> progress_{0};
  std::atomic<bool> reverse_{false};
  std::atomic<bool> stopping_{false};
  bool busy_ = false;
  bool inPaint_ = false;

  std::unique_ptr<TBitmap> screenBitmap_;
  std::unique_ptr<TBitmap> bufferBitmap_;
  std::unique_ptr<TBitmap> oldBitmap_;
  std::unique_ptr<TBitmap> newBitmap_;
  Rect pictureRect_{0, 0, 0, 0};

  TAnimateThread* animateThread_ = nullptr;
  // The running worker's end: kept here so Stop and destruction can wait
  // for it after the worker has freed itself.
  std::shared_ptr<platform::EndSignal> workerEnded_;
  platform::TickSource* ticks_ = &platform::SystemTicks();
};

// The class the show runner creates; it publishes the control and adds
// nothing.
class TOrbelscreen final : public TCustomOrbelscreen {
 public:
  TOrbelscreen() = default;
  ~TOrbelscreen() override = default;
};

// Paces a threaded transition: has the user-interface thread run each frame
// step, then sleeps for what is left of the frame delay. It never draws.
class TAnimateThread final : public platform::TThread {
 public:
  explicit TAnimateThread(TCustomOrbelscreen* control);

 protected:
  void Execute() override;

 private:
  TCustomOrbelscreen* control_;
};

}  // namespace orbel
