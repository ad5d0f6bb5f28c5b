// Loading a picture file into a picture and preparing it for the screen.
//
// Preparation is a fixed pipeline; each step that applies replaces the
// target picture by a new bitmap (so its change notification fires once
// per replacing step):
//
//   file --LoadPictureFile--> Picture
//        --FitPicture-->      fitted to the control by SizeMode
//        --PlacePicture-->    on a control-size background (colour or image)
//        --CaptionPicture-->  caption line drawn into it
//        --PadPicture-->      padded to cover the previously shown picture
//
// One TPicturePreparation object does it all for one target: it is built
// from its options (what the show runner writes), the file system the
// pictures are read through, the target picture, the target's size and its
// colour. The picture-show control holds one for its Picture and keeps its
// size and colour current; the tool, the tests, the benchmark and the fuzzer
// build their own on a plain TPicture, so the steps run without a window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "base/result.h"
#include "codecs/decoded_picture.h"
#include "codecs/picture_facts.h"
#include "codecs/picture_kind.h"
#include "components/picture.h"
#include "pictureshow/motion/motion_frames.h"
#include "platform/file_system.h"
#include "raster/bitmap.h"
#include "raster/font.h"
#include "raster/geometry.h"

namespace orbel {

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

// Space in pixels that DrawCaption keeps between the caption and the
// picture or the control's top and bottom edges.
constexpr int32_t kCaptionMargin = 10;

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

// The settings of preparation, written by the show runner between loads.
struct TPreparationOptions {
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
  // [Extras] CaptionTemplate: when not empty, the caption drawn is this
  // template filled in for each picture loaded (CaptionText is its
  // {caption}, PictureNumber and PictureCount its {n} and {count}); a
  // result that is blank draws nothing. The runner empties it wherever no
  // caption is shown.
  std::string CaptionTemplate;
  int32_t PictureNumber = 0;
  int32_t PictureCount = 0;
  // The kinds of file read: the classic ones, or today's formats too
  // ([Extras] MoreFormats). A file of another kind is refused unread.
  PictureFormats Formats = PictureFormats::Classic;
  // [Extras] Motion: every prepared load keeps what the picture's motion is
  // drawn from (MotionSource). Off, nothing is kept.
  bool KeepMotionSource = false;
};

// What reading a picture file and fitting it depend on, taken from a
// preparation at one moment. A worker fits a picture ahead by it
// (FitPictureFile) while the show runner goes on writing the options; the
// result is used only while the preparation still asks for the same
// (TPicturePreparation::LoadFitted).
struct TFitRequest {
  std::string FileName;
  bool PreparePicture = true;
  uint8_t SizeMode = kSizeOptimize;
  PictureFormats Formats = PictureFormats::Classic;
  Size TargetSize{0, 0};
  TColor Color = 0;
  friend bool operator==(const TFitRequest&, const TFitRequest&) = default;
};

// The first steps of a load, on a picture of its own and touching nothing
// else, so any thread may run it: bytes (the file's contents) decoded by
// the request's file name and fitted as the request says (not fitted when
// it asks for no preparation). A JPEG it shrinks is shrunk as its rows are
// decoded where the platform can (DecodeFit::Fit), so the worker never
// holds the larger decode; the pixels are the same. Never throws; the
// reason on failure. facts, when given, receives what the bytes tell about
// the picture (its date and title).
Result<std::unique_ptr<TPicture>> FitPictureFile(const TFitRequest& request,
                                                 std::span<const uint8_t> bytes,
                                                 PictureFacts* facts = nullptr);

class TPicturePreparation {
 public:
  // target, and files, must outlive the preparation. size is the target
  // control's width and height (its client area: the control has no
  // border), color its Color as a plain 0x00BBGGRR colour (system colours
  // already resolved).
  TPicturePreparation(TPreparationOptions options, platform::FileSystem& files, TPicture& target,
                      Size size, TColor color);
  TPicturePreparation(const TPicturePreparation&) = delete;
  TPicturePreparation& operator=(const TPicturePreparation&) = delete;
  ~TPicturePreparation();

  TPreparationOptions Options;
  // The size of the last prepared picture as it was before padding (the
  // next one is padded to cover it); none before the first load with
  // preparation. Only the size is kept: a copy of the picture would hold a
  // screen's worth of memory for nothing.
  std::optional<Size> PreviousSize;
  // Where the picture's own pixels lie inside the prepared picture: after
  // placing, captioning and padding, where the fitted picture ended up.
  Rect ContentRect{0, 0, 0, 0};

  // What the last load's motion is drawn from, with KeepMotionSource: its
  // pixels as placed, before the caption, where they lie in the prepared
  // picture, and the caption drawn over them. Null without the option,
  // without preparation and after a failed load; every load drops the
  // previous one.
  const TMotionSource* MotionSource() const { return motionSource_ ? &*motionSource_ : nullptr; }
  // Hands the source over (to the control showing the picture), keeping
  // none.
  std::optional<TMotionSource> TakeMotionSource() { return std::exchange(motionSource_, {}); }

  TPicture& Target() { return target_; }
  const TPicture& Target() const { return target_; }
  platform::FileSystem& Files() const { return files_; }
  Size TargetSize() const { return size_; }
  TColor Color() const { return color_; }
  // For a target that changes its size or colour (the control); every step
  // reads them afresh.
  void SetTargetSize(Size size) { size_ = size; }
  void SetColor(TColor color) { color_ = color; }

  // Loads and prepares fileName into the target. Never throws: on any
  // failure the remaining steps are skipped, the target keeps what the last
  // finished step left (the previous picture when the file itself could
  // not be read) and the reason comes back. The saver ignores it; the tool
  // prints it.
  Result<void> LoadFromFile(const std::string& fileName);
  // The same for a picture file already in memory: bytes are the file's
  // contents, fileName only names it (its extension chooses the decoder,
  // and failures quote it). Nothing is read from the file system, so a
  // picture unscrambled in memory never touches the disk.
  Result<void> LoadFromMemory(const std::string& fileName, std::span<const uint8_t> bytes);
  // What a load of fileName would be read and fitted by now.
  TFitRequest FitRequest(const std::string& fileName) const;
  // The load of a picture FitPictureFile fitted for request: it becomes the
  // target and the remaining steps run as LoadFromFile runs them, to the
  // same pixels. Refused, changing nothing, when the preparation no longer
  // asks for request (FitRequest of its file differs): load the file then.
  // facts are what FitPictureFile read from the same bytes.
  Result<void> LoadFitted(const TFitRequest& request, const TPicture& fitted,
                          const PictureFacts& facts = {});

  // Reads fileName into target by its extension (.JPG/.JPEG, .GIF, then the
  // picture holder's own .BMP, .ICO, .WMF, .EMF; with Options.Formats also
  // .PNG, .TIF/.TIFF and .WEBP) and flattens every type but JPEG and BMP
  // onto a bitmap filled with Color(), so transparent parts show it. On
  // failure target is left untouched. Never throws.
  Result<void> LoadPictureFile(TPicture& target, const std::string& fileName);

  // --- the steps, public so the tool and tests can run them one by one.
  // Each returns false when it failed (nothing changed; LoadFromFile then
  // skips the rest), true when it finished, whether or not it applied.
  bool FitPicture();
  bool PlacePicture();
  bool CaptionPicture();
  // The caption of the loaded picture: CaptionText, or CaptionTemplate
  // filled in for it.
  std::string CaptionLine() const;
  // Draws CaptionLine() onto canvas (control coordinates) as
  // CaptionPosition says.
  void DrawCaption(Bitmap& canvas);
  void RememberPicture();
  bool PadPicture();

 private:
  // LoadFromFile and LoadFromMemory: bytes are the file's contents, or
  // null to read fileName through the file system (once per load).
  Result<void> LoadPrepared(const std::string& fileName, const std::span<const uint8_t>* bytes);
  // A picture file ready to decode: the kind its extension names, decided
  // once, and its bytes.
  struct PictureFile {
    PictureKind Kind;
    std::span<const uint8_t> Bytes;
  };
  // fileName's kind, then its bytes as they are in memory or as read
  // through the file system into storage. A name of no picture kind is
  // refused unread.
  Result<PictureFile> ReadPictureFile(const std::string& fileName,
                                      const std::span<const uint8_t>* bytes, std::string& storage);
  // Returns the line's cell: where it went, and its measured size.
  Rect DrawCaptionLine(Bitmap& canvas, const std::string& line);
  // The steps after fitting: placing, caption, padding.
  Result<void> FinishPreparation();
  // Takes the placed picture's pixels in ContentRect for its motion.
  std::optional<TMotionSource> PlacedContent() const;
  // The source PlacedContent took, made to fit the prepared picture: cut
  // to what is left of the picture (placed is where it lay before the
  // cut, ContentRect what is left) and given the caption, which padding
  // moved by padding.
  TMotionSource FinishMotionSource(TMotionSource source, const Rect& placed, Point padding) const;

  platform::FileSystem& files_;
  TPicture& target_;
  Size size_;
  TColor color_;
  // Size of the picture before a reduced-scale decode; FitPicture computes
  // its geometry from it so the result does not depend on the decode scale.
  Size fitSourceSize_{0, 0};
  // What the loaded picture's bytes told, and its file's path.
  PictureFacts facts_;
  std::string loadedFile_;
  // The caption CaptionPicture drew last and where (control coordinates).
  std::string captionLine_;
  Rect captionCell_{0, 0, 0, 0};
  std::optional<TMotionSource> motionSource_;
};

}  // namespace orbel
