// Loading a picture file into the picture-show control and preparing it for
// the screen.
//
// Preparation is a fixed pipeline; each step that applies replaces the
// control's Picture by a new bitmap (so its change notification fires once
// per replacing step):
//
//   file --LoadPictureFile--> Picture
//        --FitPicture-->      fitted to the control by SizeMode
//        --PlacePicture-->    on a control-size background (colour or image)
//        --CaptionPicture-->  caption line drawn into it
//        --PadPicture-->      padded to cover the previously shown picture
//
// TPicturePreparation holds the fields and steps; the control derives from
// it and answers the four questions of TPictureHost (its Picture, its
// colour and its size), so the steps can be tested without a window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "raster/font.h"
#include "components/picture.h"
#include "raster/bitmap.h"
#include "raster/geometry.h"

namespace orbel {

// What preparation needs from the control it works for.
class TPictureHost {
 public:
  // The control's Picture: the one the next transition brings in.
  virtual TPicture& HostPicture() = 0;
  // The control's Color as a plain 0x00BBGGRR colour (system colours
  // resolved by the control).
  virtual TColor HostColor() const = 0;
  // The control's width and height (its client area: the control has no
  // border).
  virtual int32_t HostWidth() const = 0;
  virtual int32_t HostHeight() const = 0;

 protected:
  ~TPictureHost() = default;
};

// Fitting rule of FitPicture (the setting "ImageSize"); other values mean
// no fitting.
enum : uint8_t { kSizeOptimize = 0, kSizeOriginal = 1, kSizeStretch = 2 };
// Background of PlacePicture; any value above 1 stretches.
enum : uint8_t { kBackgroundColor = 0, kBackgroundTiled = 1, kBackgroundStretched = 2 };
// Caption placement; other non-zero values act as kCaptionControlBottom.
enum : uint8_t {
  kCaptionNone = 0,
  kCaptionBelowPicture = 1,
  kCaptionAbovePicture = 2,
  kCaptionControlBottom = 3,
  kCaptionControlTop = 4,
  kCaptionAtXY = 5,
};

// Why a picture file did not load. LoadPictureFile reports it as a value;
// LoadFromFile drops it.
struct LoadError {
  std::string Message;
};

// Reads FileName into Target by its extension (.JPG/.JPEG, .GIF, then the
// picture holder's own .BMP, .ICO, .WMF, .EMF) and flattens every type but
// JPEG and BMP onto a bitmap filled with color, so transparent parts show
// it. On failure Target is left untouched and the reason is returned.
[[nodiscard]] std::optional<LoadError> LoadPictureFile(TColor color, TPicture& target,
                                                       const std::string& fileName);

// The size FitPicture scales a pw x ph picture to on a cw x ch control
// under SizeMode 0 or 2 (the caller decides whether scaling applies). The
// arithmetic runs in 80-bit extended precision with the ratio rounded to a
// double in between, so results that are whole numbers in exact arithmetic
// may come out one less (2048 x 1536 on 1920 x 1080 gives 1439 x 1080).
// Sides are at least 1. nullopt when the control has no area.
std::optional<Size> ScaledFitSize(int32_t pw, int32_t ph, int32_t cw, int32_t ch);

// Whether FitPicture scales a pw x ph picture on a cw x ch control.
bool FitScales(uint8_t sizeMode, int32_t pw, int32_t ph, int32_t cw, int32_t ch);

// Where DrawCaption puts the top-left corner of a text of the given size on a
// control of the given size, for CaptionPosition position, CaptionX/Y xy and
// the height of ContentRect.
Point CaptionOrigin(uint8_t position, Point xy, Size text, Size control, int32_t contentHeight);

class TPicturePreparation : public TPictureHost {
 public:
  TPicturePreparation();
  virtual ~TPicturePreparation();

  // --- fields written by the show runner --------------------------------
  bool PreparePicture = true;
  uint8_t SizeMode = kSizeOptimize;
  bool RandomPosition = false;
  uint8_t BackgroundKind = kBackgroundColor;
  std::unique_ptr<TPicture> BackgroundPicture;  // none until the runner makes one
  std::string CaptionText;
  TFont CaptionFont;
  uint8_t CaptionPosition = kCaptionNone;
  int32_t CaptionX = 0;
  int32_t CaptionY = 0;
  bool PreviewMode = false;
  // The last prepared picture as it was before padding; none before the
  // first load with preparation.
  std::unique_ptr<TPicture> PreviousPicture;
  // Where the picture's own pixels lie inside the prepared picture.
  Rect ContentRect{0, 0, 0, 0};

  // Loads and prepares FileName into HostPicture(). Never throws and never
  // reports: on any failure the remaining steps are skipped and the picture
  // keeps what the last finished step left (the previous picture when the
  // file itself could not be read). Returns whether the file loaded and
  // every step finished, for callers that want to tell (the saver ignores
  // it); why, when given, receives the reason of a failure.
  bool LoadFromFile(const std::string& fileName, std::string* why = nullptr);

  // LoadPictureFile with this control's colour.
  [[nodiscard]] std::optional<LoadError> LoadPictureFile(TPicture& target,
                                                         const std::string& fileName);

  // --- the steps, public so the tool and tests can run them one by one.
  // Each returns false when it failed (nothing changed; LoadFromFile then
  // skips the rest), true when it finished, whether or not it applied.
  bool FitPicture();
  bool PlacePicture();
  bool CaptionPicture();
  // Draws CaptionText onto canvas (control coordinates) as CaptionPosition
  // says.
  void DrawCaption(Bitmap& canvas);
  void RememberPicture();
  bool PadPicture();

 private:
  // Size of the picture before a reduced-scale decode; FitPicture computes
  // its geometry from it so the result does not depend on the decode scale.
  Size fitSourceSize_{0, 0};
};

}  // namespace orbel
