// The picture-show control: a graphic control that shows one picture over a
// background and animates the change to a newly assigned picture.
//
// The control keeps the shown image in ScreenBitmap and repaints only the
// area a frame changed. Over a plain colour the picture goes from
// ScreenBitmap to the window in one pass; a background picture, a
// stretched picture or TransparentMode is composed in a back buffer
// (BufferBitmap) the size of the control first.
//
// A transition runs from Execute: the control snapshots what it shows where
// the new picture will lie (OldBitmap) and copies the new picture
// (NewBitmap); then Progress moves by Step, at most once every Delay
// milliseconds, and every move composes and repaints one frame. The pacing
// (worker thread or message-pumping loop), Progress, completion, Stop and
// manual mode are the transition driver's (driver/transition_driver.h),
// which the control owns and whose settings it shows as its own. The control
// is the driver's Host: it makes the bitmaps, draws the frames and fires
// OnProgress and OnComplete. Everything here runs on the user-interface
// thread; what the driver's worker thread may touch, and why nothing
// deadlocks, is stated in the driver's header.
//
// Painting, properties and the size rules are in orbelscreen.cpp, with the
// control's side of a transition.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "base/result.h"
#include "components/application.h"
#include "components/control.h"
#include "components/graphics.h"
#include "components/picture.h"
#include "components/thread.h"
#include "pictureshow/compositor/compose_frame.h"
#include "pictureshow/control_drawing.h"
#include "pictureshow/driver/transition_driver.h"
#include "pictureshow/loading/picture_preparation.h"
#include "pictureshow/motion/picture_motion.h"
#include "platform/file_system.h"
#include "platform/tick_source.h"
#include "raster/bitmap.h"
#include "raster/geometry.h"

namespace orbel {

enum TBackgroundMode : uint8_t { bmNone, bmTiled, bmStretched, bmCentered };

class TCustomOrbelscreen;

using TNotifyEvent = std::function<void(TCustomOrbelscreen* Sender)>;
using TCustomDrawEvent =
    std::function<void(TCustomOrbelscreen* Sender, TBitmap* Picture, TBitmap* Screen)>;

class TCustomOrbelscreen : public TGraphicControl, private TransitionDriver::Host {
 public:
  // Pictures are read through files, which must outlive the control.
  explicit TCustomOrbelscreen(platform::FileSystem& files);
  ~TCustomOrbelscreen() override;

  // --- pictures ---------------------------------------------------------
  // Writing copies the given picture into the control's own (null empties
  // it); the change notification follows.
  TPicture& Picture() { return *picture_; }
  const TPicture& Picture() const { return *picture_; }
  void SetPicture(const TPicture* p) { picture_->Assign(p); }
  TPicture& BgPicture() { return *bgPicture_; }
  const TPicture& BgPicture() const { return *bgPicture_; }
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
  // Delay, Style, Step and Reverse are read afresh at every frame step;
  // Threaded and ThreadPriority at the next transition.
  bool Threaded() const { return driver_.Threaded(); }
  void SetThreaded(bool v) { driver_.SetThreaded(v); }
  TThreadPriority ThreadPriority() const { return driver_.ThreadPriority(); }
  void SetThreadPriority(TThreadPriority v) { driver_.SetThreadPriority(v); }
  bool Manual() const { return driver_.Manual(); }
  void SetManual(bool v) { driver_.SetManual(v); }
  TShowStyle Style() const { return style_; }
  void SetStyle(TShowStyle v) { style_ = v; }
  uint16_t Step() const { return driver_.Step(); }
  // 0 is stored as 1, values above 100 as 100.
  void SetStep(uint32_t v) { driver_.SetStep(v); }
  uint16_t Delay() const { return driver_.Delay(); }
  void SetDelay(uint16_t v) { driver_.SetDelay(v); }
  uint8_t Progress() const { return driver_.Progress(); }
  // Moves the running transition to value (above 100: 100) and draws that
  // frame; nothing while Idle or when value is the current position.
  void SetProgress(uint32_t value) { driver_.SetProgress(value); }
  bool Reverse() const { return driver_.Reverse(); }
  void SetReverse(bool v) { driver_.SetReverse(v); }

  // Read by Paint: leave out the pixels of TransparentColor, so the window
  // keeps what it showed there.
  bool TransparentMode = false;
  TColor TransparentColor = 0;

  // --- transition --------------------------------------------------------
  // Starts a transition from what the control shows to Picture. Threaded, it
  // returns at once; unthreaded, when the transition has ended, been stopped
  // or been switched to manual mode. Nothing while Busy or without a picture,
  // nor when the transition's bitmaps cannot be made at the picture's size.
  void Execute();
  // Ends the running transition at once, keeping the last frame; never fires
  // OnComplete.
  void Stop() { driver_.Stop(); }
  bool Busy() const { return driver_.Busy(); }
  // Drops the shown picture so only the background is painted; refused while
  // Busy or while ScreenBitmap's canvas is locked elsewhere.
  void Clear();

  // --- picture loading and preparation -------------------------------------
  // The preparation of Picture: its Options are what the show runner
  // writes (SizeMode, caption, background, ...), PreviousSize and
  // ContentRect what the last load left. It always sees the control's
  // current size and Color.
  TPicturePreparation& Preparation();
  const TPicturePreparation& Preparation() const { return preparation_; }
  // Loads and prepares fileName into Picture (see TPicturePreparation);
  // the saver ignores the result.
  Result<void> LoadFromFile(const std::string& fileName);
  // The same for a picture file already in memory, named fileName.
  Result<void> LoadFromMemory(const std::string& fileName, std::span<const uint8_t> bytes);

  // --- motion between transitions (control_motion.cpp) --------------------
  // The motion of Picture as prepared, for the next Execute: the
  // transition's start makes it the shown picture's motion (none drops
  // it). A picture zooming out comes in at its first frame: the
  // transition's new picture is that frame.
  void SetMotion(std::optional<TPictureMotion> motion);
  // The shown picture's motion, or null.
  const TPictureMotion* Motion() const { return motion_ ? &*motion_ : nullptr; }
  // Draws the shown picture's motion frame at progress into ScreenBitmap
  // and repaints only the picture's rectangle. Nothing (false) without a
  // motion, while Busy or once ScreenBitmap no longer holds that picture.
  // What the next transition starts from is what this drew.
  bool DrawMotion(double progress);

  // --- state read by the styles, the tool and tests ------------------------
  TBitmap& ScreenBitmap() { return *screenBitmap_; }
  const TBitmap& ScreenBitmap() const { return *screenBitmap_; }
  // Empty while the control paints straight to the window.
  TBitmap& BufferBitmap() { return *bufferBitmap_; }
  TBitmap* OldBitmap() { return oldBitmap_.get(); }
  TBitmap* NewBitmap() { return newBitmap_.get(); }
  Rect PictureRect() const { return pictureRect_; }
  bool InPaint() const { return inPaint_; }
  bool Stopping() const { return driver_.Stopping(); }
  // The worker of the running threaded transition, or null.
  TAnimateThread* AnimateThread() const { return driver_.Worker(); }

  // --- helpers the styles and the loading use ------------------------------
  // r in ScreenBitmap coordinates: marks the matching part of the window for
  // repaint, without erasing.
  void InvalidatePictureRect(Rect r);
  void UpdatePictureRect();
  void ApplyAutoSize();
  // Composes the frame for the current Progress, marks what changed and
  // repaints it (unless painting already).
  void DrawFrame() { driver_.DrawFrame(); }

  // Where the driver reads time and sleeps; the system's by default. The
  // source must outlive every transition that uses it.
  void SetTickSource(platform::TickSource* source) { driver_.SetTickSource(source); }
  platform::TickSource& Ticks() const { return driver_.Ticks(); }

  // --- events (user-interface thread) ----------------------------------------
  TNotifyEvent OnChange, OnProgress, OnComplete, OnMouseEnter, OnMouseLeave;
  TCustomDrawEvent OnCustomDraw, OnBeforeNewFrame, OnAfterNewFrame;

  // --- messages --------------------------------------------------------------
  void WMPaint(TControlCanvas& canvas) override;
  int32_t WMEraseBkgnd() override { return 1; }
  void WMSize() override;
  void CMMouseEnter() override;
  void CMMouseLeave() override;

 protected:
  void Paint() override;
  virtual void PictureChanged();
  void BgPictureChanged();

 private:
  // --- the driver's Host (orbelscreen.cpp) ---------------------------------
  // Sizes and fills the transition's bitmaps; a failure, changing nothing,
  // when a bitmap refuses the size.
  Result<void> PrepareTransition() override;
  void InvalidateTransition() override;
  uint8_t DrawTransitionFrame(uint8_t progress, uint16_t step) override;
  void TransitionProgressed() override;
  void TransitionEnded(TransitionDriver::Ending how) override;

  // Painting. Over a plain colour, unstretched and opaque, the control
  // paints straight to the window's canvas: the picture in one pass from
  // ScreenBitmap, the colour around it. Otherwise it composes the image in
  // BufferBitmap first and draws that.
  bool PaintsDirect() const;
  void PaintDirect();
  void PaintBuffered();
  // At the start of a transition: the next motion becomes the shown
  // picture's; arriving (the transition's new picture) is its first frame.
  void StartMotion(Bitmap& arriving);
  // Composes area (client coordinates) of the control's image into
  // BufferBitmap, sized to the control first; false when it cannot be.
  bool ComposeBuffer(const Rect& area);
  // The background picture Paint draws, or null.
  const TGraphic* Background() const;
  // Draws into target what the direct paint shows of at (client
  // coordinates; target's top-left corner is at's); leaves target as it is
  // outside the client area.
  void DrawShown(Bitmap& target, const Rect& at) const;

  void InvalidateUnlessPainting() {
    if (!inPaint_) Invalidate();
  }

  std::unique_ptr<TPicture> picture_;
  std::unique_ptr<TPicture> bgPicture_;
  // Works on *picture_: declared after it, so it is destroyed first.
  TPicturePreparation preparation_;
  TBackgroundMode bgMode_ = bmTiled;
  bool autoSize_ = true;
  bool center_ = false;
  bool stretch_ = false;
  bool stretchFine_ = false;
  // Read by DrawTransitionFrame only, on the user-interface thread: the
  // worker never looks at it.
  TShowStyle style_ = 101;
  bool inPaint_ = false;

  std::unique_ptr<TBitmap> screenBitmap_;
  std::unique_ptr<TBitmap> bufferBitmap_;
  // Shared so that a frame in progress keeps them while an event handler
  // stops the transition.
  std::shared_ptr<TBitmap> oldBitmap_;
  std::shared_ptr<TBitmap> newBitmap_;
  Rect pictureRect_{0, 0, 0, 0};
  // The motion SetMotion gave for the next transition, and the shown
  // picture's with the size of the picture it belongs to.
  std::optional<TPictureMotion> nextMotion_;
  std::optional<TPictureMotion> motion_;
  Size motionSize_{0, 0};

  // Declared last: destroyed first, its workers already awaited by the
  // destructor.
  TransitionDriver driver_{*this};
};

// The class the show runner creates; it publishes the control and adds
// nothing.
class TOrbelscreen final : public TCustomOrbelscreen {
 public:
  explicit TOrbelscreen(platform::FileSystem& files) : TCustomOrbelscreen(files) {}
  ~TOrbelscreen() override = default;
};

}  // namespace orbel
