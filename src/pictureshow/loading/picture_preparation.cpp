#include "pictureshow/loading/picture_preparation.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "base/random.h"
#include "pictureshow/loading/caption_template.h"
#include "platform/file_system.h"
#include "platform/picture_decoders.h"
#include "platform/text_renderer.h"
#include "raster/blit.h"
#include "raster/resample.h"

namespace orbel {

// The fitting arithmetic runs in x87 extended precision, so that sizes come
// out the same to the last pixel everywhere; every target of this engine
// (x86 and x86-64 with GCC or clang, MinGW included) has a
// 64-bit-significand long double.
static_assert(LDBL_MANT_DIG == 64, "FitPicture needs 80-bit extended precision (x87 long double)");

namespace {

// The picture's pixels on an opaque bitmap (transparent parts in color):
// the graphic's own pixels when it is opaque, else a flattened copy kept in
// scratch.
const Bitmap& Flattened(const TPicture& pic, TColor color, Bitmap& scratch) {
  if (!pic.Graphic()->HasTransparency()) return pic.Graphic()->Pixels;
  scratch = Bitmap(pic.Width(), pic.Height());
  scratch.Fill(Bgr::FromColor(color));
  pic.DrawOnto(scratch, 0, 0);
  return scratch;
}

void CopyRows(Bitmap& dst, int32_t dx, int32_t dy, const Bitmap& src, int32_t sx, int32_t sy,
              int32_t w, int32_t h) {
  const Rect d = Rect::FromXYWH(dx, dy, w, h).Intersected(dst.Bounds());
  for (int32_t y = d.Top; y < d.Bottom; ++y) {
    const int32_t srcY = sy + (y - dy);
    const int32_t srcX = sx + (d.Left - dx);
    if (srcY < 0 || srcY >= src.Height() || srcX < 0) continue;
    const int32_t n = std::min(d.Width(), src.Width() - srcX);
    if (n <= 0) continue;
    std::memcpy(dst.Row(y) + static_cast<size_t>(d.Left) * 3,
                src.Row(srcY) + static_cast<size_t>(srcX) * 3, static_cast<size_t>(n) * 3);
  }
}

// Runs one load's steps, turning any exception into the failure it tells.
template <typename F>
Result<void> Guarded(F&& steps) {
  try {
    return steps();
  } catch (const std::exception& e) {
    // Out of memory or any other failure: the picture keeps what the last
    // finished step left, and the show goes on.
    return Error{e.what()};
  } catch (...) {
    return Error{"unexpected failure"};
  }
}

// The kind fileName's extension names; a file of no picture kind is
// refused unread.
Result<PictureKind> KindOfFile(const std::string& fileName, PictureFormats formats) {
  const std::optional<PictureKind> kind = PictureKindOfFileName(fileName, formats);
  if (!kind)
    return Error{"unknown picture file type '" + UpperExtension(fileName) + "': " + fileName};
  return *kind;
}

// A picture that fitting will shrink anyway may be decoded at a reduced
// scale, as long as the decode stays at least as large as the fitted size
// (computed from the picture's own size, so the result is the same as from
// a full decode). None: decode at full size.
MinimumSizeFn MinimumDecodeSize(bool prepare, uint8_t sizeMode, Size control) {
  if (!prepare || (sizeMode != kSizeOptimize && sizeMode != kSizeStretch)) return {};
  return [sizeMode, cw = control.Width, ch = control.Height](Size full) -> Size {
    if (!FitScales(sizeMode, full.Width, full.Height, cw, ch)) return full;
    const auto s = ScaledFitSize(full.Width, full.Height, cw, ch);
    return s ? *s : full;
  };
}

// Decodes bytes (the contents of fileName, which failures quote) by kind
// into target. fullSize receives the picture's own size (the graphic may be
// smaller when minimumSize allowed a reduced decode, or already fitted to it
// with DecodeFit::Fit). Every kind but JPEG and BMP is flattened onto color.
Result<void> DecodeByKind(TPicture& target, const std::string& fileName, PictureKind kind,
                          std::span<const uint8_t> bytes, const MinimumSizeFn& minimumSize,
                          Size* fullSize, TColor color, DecodeFit fit = DecodeFit::Cover) {
  Result<DecodedPicture> r = platform::DecodePicture(kind, bytes, minimumSize, fit);
  if (!r) return Error{r.Message() + " (" + fileName + ")"};
  TGraphic& g = r->Graphic;
  if (g.Pixels.Empty()) return Error{"empty picture: " + fileName};
  if (fullSize) *fullSize = r->FullSize;

  if (kind == PictureKind::Jpeg || kind == PictureKind::Bmp) {
    target.SetGraphic(std::move(g));
    return Success();
  }
  // Every other type is drawn onto the control's colour, so its transparent
  // parts show that colour from now on.
  Bitmap flat(g.Pixels.Width(), g.Pixels.Height());
  if (flat.Empty()) return Error{"picture too large: " + fileName};
  flat.Fill(Bgr::FromColor(color));
  target.SetGraphic(std::move(g));
  target.DrawOnto(flat, 0, 0);
  target.SetBitmap(std::move(flat));
  return Success();
}

// FitPicture on any picture: source is the picture's own size (zero: its
// graphic's), control the size it is fitted to.
bool FitOnto(TPicture& picture, Size source, uint8_t sizeMode, Size control, TColor color) {
  if (!picture.HasGraphic()) return false;
  if (source.Width <= 0 || source.Height <= 0) source = {picture.Width(), picture.Height()};
  const int32_t pw = source.Width, ph = source.Height;
  const int32_t cw = control.Width, ch = control.Height;
  Bitmap scratch;

  if (sizeMode == kSizeOptimize || sizeMode == kSizeStretch) {
    if (!FitScales(sizeMode, pw, ph, cw, ch)) {
      // Not scaled: but a reduced decode must still come out at full size.
      if (pw == picture.Width() && ph == picture.Height()) return true;
      auto b = Resample(Flattened(picture, color, scratch), pw, ph);
      if (!b) return false;
      picture.SetBitmap(std::move(*b));
      return true;
    }
    const auto size = ScaledFitSize(pw, ph, cw, ch);
    if (!size) return false;
    auto b = Resample(Flattened(picture, color, scratch), size->Width, size->Height);
    if (!b) return false;
    picture.SetBitmap(std::move(*b));
    return true;
  }
  if (sizeMode == kSizeOriginal) {
    const int32_t w = picture.Width(), h = picture.Height();
    if (!(w > cw || h > ch)) return true;
    auto b = Bitmap::Create(cw, ch);
    if (!b || b->Empty()) return false;
    const int32_t dx = w > cw ? 0 : (cw - w) / 2, sx = w > cw ? (w - cw) / 2 : 0;
    const int32_t cpw = w > cw ? cw : w;
    const int32_t dy = h > ch ? 0 : (ch - h) / 2, sy = h > ch ? (h - ch) / 2 : 0;
    const int32_t cph = h > ch ? ch : h;
    b->Fill(Bgr::FromColor(color));
    CopyRows(*b, dx, dy, Flattened(picture, color, scratch), sx, sy, cpw, cph);
    picture.SetBitmap(std::move(*b));
    return true;
  }
  return true;
}

}  // namespace

Result<std::unique_ptr<TPicture>> FitPictureFile(const TFitRequest& request,
                                                 std::span<const uint8_t> bytes,
                                                 PictureFacts* facts) {
  auto picture = std::make_unique<TPicture>();
  const Result<void> fitted = Guarded([&]() -> Result<void> {
    const Result<PictureKind> kind = KindOfFile(request.FileName, request.Formats);
    if (!kind) return kind.Failure();
    if (facts) *facts = ReadPictureFacts(*kind, bytes);
    Size full{0, 0};
    const MinimumSizeFn minimum =
        MinimumDecodeSize(request.PreparePicture, request.SizeMode, request.TargetSize);
    // The worker holds the picture ahead while the shown one stands: a
    // decoder that fits it as it reads it never holds the larger decode.
    if (Result<void> r = DecodeByKind(*picture, request.FileName, *kind, bytes, minimum, &full,
                                      request.Color, DecodeFit::Fit);
        !r)
      return r;
    // What fitting makes of an opaque picture of the size it fits to is the
    // picture itself.
    const bool fitted = minimum && !picture->Graphic()->HasTransparency() &&
                        picture->Graphic()->Pixels.GetSize() == minimum(full);
    if (request.PreparePicture && !fitted &&
        !FitOnto(*picture, full, request.SizeMode, request.TargetSize, request.Color))
      return Error{"cannot fit the picture to the control"};
    return Success();
  });
  if (!fitted) return fitted.Failure();
  return picture;
}

std::optional<Size> ScaledFitSize(int32_t pw, int32_t ph, int32_t cw, int32_t ch) {
  if (cw <= 0 || ch <= 0 || pw <= 0 || ph <= 0) return std::nullopt;
  const long double dw = static_cast<long double>(pw - cw) / cw;
  const long double dh = static_cast<long double>(ph - ch) / ch;
  // The ratio is kept as a double; the division by it is extended again.
  volatile double r;
  int64_t nw, nh;
  if (dw > dh) {
    r = static_cast<double>(static_cast<long double>(pw) / cw);
    nw = cw;
    nh = static_cast<int64_t>(static_cast<long double>(ph) / static_cast<long double>(r));
  } else {
    r = static_cast<double>(static_cast<long double>(ph) / ch);
    nw = static_cast<int64_t>(static_cast<long double>(pw) / static_cast<long double>(r));
    nh = ch;
  }
  // A sliver picture can round to nothing on its short side; keep a line.
  nw = std::clamp<int64_t>(nw, 1, INT32_MAX);
  nh = std::clamp<int64_t>(nh, 1, INT32_MAX);
  return Size{static_cast<int32_t>(nw), static_cast<int32_t>(nh)};
}

bool FitScales(uint8_t sizeMode, int32_t pw, int32_t ph, int32_t cw, int32_t ch) {
  return sizeMode == kSizeStretch || (sizeMode == kSizeOptimize && (pw > cw || ph > ch));
}

TPicturePreparation::TPicturePreparation(TPreparationOptions options, platform::FileSystem& files,
                                         TPicture& target, Size size, TColor color)
    : Options(std::move(options)), files_(files), target_(target), size_(size), color_(color) {}

TPicturePreparation::~TPicturePreparation() = default;

Result<TPicturePreparation::PictureFile> TPicturePreparation::ReadPictureFile(
    const std::string& fileName, const std::span<const uint8_t>* bytes, std::string& storage) {
  // The kind comes first: a file of no picture kind is refused unread.
  const Result<PictureKind> kind = KindOfFile(fileName, Options.Formats);
  if (!kind) return kind.Failure();
  if (bytes) return PictureFile{*kind, *bytes};
  Result<std::string> read = files_.ReadFile(fileName);
  if (!read) return read.Failure();
  storage = std::move(*read);
  return PictureFile{*kind, platform::AsBytes(storage)};
}

Result<void> TPicturePreparation::LoadPictureFile(TPicture& target, const std::string& fileName) {
  try {
    std::string storage;
    const Result<PictureFile> file = ReadPictureFile(fileName, nullptr, storage);
    if (!file) return file.Failure();
    return DecodeByKind(target, fileName, file->Kind, file->Bytes, {}, nullptr, color_);
  } catch (const std::bad_alloc&) {
    return Error{"out of memory reading " + fileName};
  } catch (const std::exception& e) {
    return Error{e.what()};
  } catch (...) {
    return Error{"unexpected failure reading " + fileName};
  }
}

Result<void> TPicturePreparation::LoadFromFile(const std::string& fileName) {
  return LoadPrepared(fileName, nullptr);
}

Result<void> TPicturePreparation::LoadFromMemory(const std::string& fileName,
                                                 std::span<const uint8_t> bytes) {
  return LoadPrepared(fileName, &bytes);
}

Result<void> TPicturePreparation::LoadPrepared(const std::string& fileName,
                                               const std::span<const uint8_t>* bytes) {
  const Result<void> loaded = Guarded([&]() -> Result<void> {
    const TPreparationOptions& o = Options;
    TPicture& picture = target_;
    const Size control = size_;
    const MinimumSizeFn minimum = MinimumDecodeSize(o.PreparePicture, o.SizeMode, control);
    motionSource_.reset();
    std::string storage;
    const Result<PictureFile> file = ReadPictureFile(fileName, bytes, storage);
    if (!file) return file.Failure();
    Size full{0, 0};
    facts_ = ReadPictureFacts(file->Kind, file->Bytes);
    loadedFile_ = fileName;
    if (Result<void> r =
            DecodeByKind(picture, fileName, file->Kind, file->Bytes, minimum, &full, color_);
        !r)
      return r;
    if (minimum && size_ != control &&
        (picture.Width() != full.Width || picture.Height() != full.Height)) {
      // The control resized itself to the picture while loading, so the
      // reduced scale was chosen for the wrong size: load it whole.
      if (Result<void> r =
              DecodeByKind(picture, fileName, file->Kind, file->Bytes, {}, &full, color_);
          !r)
        return r;
    }
    if (!o.PreparePicture) return Success();
    fitSourceSize_ = full;
    if (!FitPicture()) return Error{"cannot fit the picture to the control"};
    return FinishPreparation();
  });
  if (!loaded) fitSourceSize_ = {0, 0};
  return loaded;
}

TFitRequest TPicturePreparation::FitRequest(const std::string& fileName) const {
  return {fileName, Options.PreparePicture, Options.SizeMode, Options.Formats, size_, color_};
}

Result<void> TPicturePreparation::LoadFitted(const TFitRequest& request, const TPicture& fitted,
                                             const PictureFacts& facts) {
  if (request != FitRequest(request.FileName))
    return Error{"fitted for other settings: " + request.FileName};
  if (!fitted.HasGraphic()) return Error{"empty picture: " + request.FileName};
  return Guarded([&]() -> Result<void> {
    motionSource_.reset();
    target_.Assign(&fitted);
    facts_ = facts;
    loadedFile_ = request.FileName;
    if (!Options.PreparePicture) return Success();
    // A target that resized itself to the picture is not what it was
    // fitted to; it keeps the fitted picture, as after a failed step.
    if (size_ != request.TargetSize) return Error{"the control changed its size"};
    return FinishPreparation();
  });
}

Result<void> TPicturePreparation::FinishPreparation() {
  TPicture& picture = target_;
  ContentRect = {0, 0, picture.Width(), picture.Height()};
  captionLine_.clear();
  if (!PlacePicture()) return Error{"cannot place the picture on the control"};
  std::optional<TMotionSource> source;
  if (Options.KeepMotionSource) source = PlacedContent();
  if (!CaptionPicture()) return Error{"cannot draw the caption"};
  RememberPicture();
  const Rect captioned = ContentRect;
  if (!PadPicture()) return Error{"cannot pad the picture"};
  // A picture larger than the control that the caption's control-size
  // picture cut lies only partly in the prepared picture.
  const Rect placed = ContentRect;
  ContentRect.Intersect(Rect::FromSize({picture.Width(), picture.Height()}));
  if (ContentRect.IsEmpty()) ContentRect = {0, 0, 0, 0};
  if (source && !ContentRect.IsEmpty())
    motionSource_ = FinishMotionSource(std::move(*source), placed,
                                       {placed.Left - captioned.Left, placed.Top - captioned.Top});
  return Success();
}

TMotionSource TPicturePreparation::FinishMotionSource(TMotionSource source, const Rect& placed,
                                                      Point padding) const {
  if (ContentRect != placed) {
    // Only what is left of the picture moves.
    Bitmap cut(ContentRect.Width(), ContentRect.Height());
    CopyRect(cut, cut.Bounds(), source.Content, ContentRect.Offsetted(-placed.Left, -placed.Top));
    source.Content = std::move(cut);
  }
  source.At = ContentRect;
  if (!captionLine_.empty()) {
    // Padding moved the caption with the picture.
    source.Caption = captionLine_;
    source.CaptionFont = Options.CaptionFont;
    source.CaptionAt = {captionCell_.Left + padding.X, captionCell_.Top + padding.Y};
    source.CaptionSize = captionCell_.GetSize();
  }
  return source;
}

std::optional<TMotionSource> TPicturePreparation::PlacedContent() const {
  const TPicture& picture = target_;
  if (!picture.HasGraphic()) return std::nullopt;
  // Transparent parts show the colour, as where captioning or padding
  // draws the picture.
  Bitmap scratch;
  const Bitmap& placed = Flattened(picture, color_, scratch);
  const Rect r = ContentRect.Intersected(placed.Bounds());
  if (r.IsEmpty()) return std::nullopt;
  TMotionSource source;
  source.Content = Bitmap(r.Width(), r.Height());
  CopyRect(source.Content, source.Content.Bounds(), placed, r);
  source.At = r;
  return source;
}

bool TPicturePreparation::FitPicture() {
  // The size the geometry is computed from: the picture's own size, even if
  // it was decoded smaller.
  const Size source = fitSourceSize_;
  fitSourceSize_ = {0, 0};
  return FitOnto(target_, source, Options.SizeMode, size_, color_);
}

bool TPicturePreparation::PlacePicture() {
  TPicture& picture = target_;
  if (!picture.HasGraphic()) return false;
  const int32_t pw = picture.Width(), ph = picture.Height();
  const int32_t cw = size_.Width, ch = size_.Height;
  const bool random = Options.RandomPosition && (pw < cw || ph < ch);
  if (!random && Options.BackgroundKind == kBackgroundColor) return true;

  auto b = Bitmap::Create(cw, ch);
  if (!b || b->Empty()) return false;
  b->Fill(Bgr::FromColor(color_));
  const TPicture* bg = Options.BackgroundPicture.get();
  Bitmap scratch;
  if (Options.BackgroundKind != kBackgroundColor && bg && bg->HasGraphic()) {
    if (Options.BackgroundKind == kBackgroundTiled) {
      for (int32_t y = 0; y < ch; y += bg->Height())
        for (int32_t x = 0; x < cw; x += bg->Width()) bg->DrawOnto(*b, x, y);
    } else {
      auto s = Resample(Flattened(*bg, color_, scratch), cw, ch);
      if (!s) return false;
      *b = std::move(*s);
    }
  }
  int32_t x, y;
  if (random) {
    // Both offsets from the shared generator, x first; an empty (or, for
    // an unfitted picture, negative) range gives 0.
    x = Random(cw - pw);
    y = Random(ch - ph);
  } else {
    x = (cw - pw) / 2;
    y = (ch - ph) / 2;
  }
  picture.DrawOnto(*b, x, y);
  ContentRect = Rect::FromXYWH(x, y, pw, ph);
  picture.SetBitmap(std::move(*b));
  return true;
}

std::string TPicturePreparation::CaptionLine() const {
  if (Options.CaptionTemplate.empty()) return Options.CaptionText;
  // A list item named without its folder still lies in one: {folder} names
  // the folder the file was read from.
  CaptionFields fields{Options.CaptionText, files_.FullPath(loadedFile_), facts_.Taken,
                       facts_.Title,        Options.PictureNumber,        Options.PictureCount};
  // No date in the picture: the file's modification time (a look at the
  // file's times, not another read of it).
  if (!fields.Date && !loadedFile_.empty()) fields.Date = files_.FileModified(loadedFile_);
  std::string line = ExpandCaptionTemplate(Options.CaptionTemplate, fields);
  // A caption of blanks only is no caption.
  if (line.find_first_not_of(" \t") == std::string::npos) line.clear();
  return line;
}

bool TPicturePreparation::CaptionPicture() {
  if (Options.CaptionPosition == kCaptionNone) return true;
  const std::string line = CaptionLine();
  if (line.empty()) return true;
  TPicture& picture = target_;
  if (!picture.HasGraphic()) return false;
  const int32_t cw = size_.Width, ch = size_.Height;
  auto b = Bitmap::Create(cw, ch);
  if (!b || b->Empty()) return false;
  b->Fill(Bgr::FromColor(color_));
  const int32_t dx = (cw - picture.Width()) / 2, dy = (ch - picture.Height()) / 2;
  picture.DrawOnto(*b, dx, dy);
  // The height (all the caption reads) is the picture's, wherever it lies.
  ContentRect.Offset(dx, dy);
  captionCell_ = DrawCaptionLine(*b, line);
  captionLine_ = line;
  picture.SetBitmap(std::move(*b));
  return true;
}

Point CaptionOrigin(uint8_t position, Point xy, Size text, Size control, int32_t contentHeight) {
  const int32_t cw = control.Width, ch = control.Height;
  const int32_t tw = text.Width, th = text.Height;
  int32_t x, y;
  if (position == kCaptionAtXY) {
    x = std::max(xy.X, 0);
    y = std::max(xy.Y, 0);
    if (x > cw) x = cw - tw;
    if (y > ch) y = ch - th;
    return {x, y};
  }
  x = (cw - tw) / 2;
  const int32_t g = th + kCaptionMargin;
  const int32_t y0 = (ch - contentHeight) / 2;  // top of the picture when centred
  switch (position) {
    case kCaptionBelowPicture: y = y0 + contentHeight + kCaptionMargin; break;
    case kCaptionAbovePicture: y = y0 - g; break;
    case kCaptionControlTop: y = kCaptionMargin; break;
    default: y = ch - g; break;
  }
  if (y < kCaptionMargin) y = kCaptionMargin;
  if (y > ch - g) y = ch - g;
  if (x < 0) x = 0;
  return {x, y};
}

void TPicturePreparation::DrawCaption(Bitmap& canvas) {
  if (Options.CaptionPosition == kCaptionNone) return;
  DrawCaptionLine(canvas, CaptionLine());
}

Rect TPicturePreparation::DrawCaptionLine(Bitmap& canvas, const std::string& line) {
  if (line.empty()) return {0, 0, 0, 0};
  const Size text = platform::MeasureText(Options.CaptionFont, line);
  const Point at = CaptionOrigin(Options.CaptionPosition, {Options.CaptionX, Options.CaptionY},
                                 text, size_, ContentRect.Height());
  platform::DrawText(canvas, at.X, at.Y, Options.CaptionFont, line);
  return Rect::FromXYWH(at.X, at.Y, text.Width, text.Height);
}

void TPicturePreparation::RememberPicture() {
  if (!PreviousSize) PreviousSize = Size{target_.Width(), target_.Height()};
}

bool TPicturePreparation::PadPicture() {
  if (Options.BackgroundKind != kBackgroundColor) return true;
  TPicture& picture = target_;
  if (!picture.HasGraphic()) return false;
  const int32_t pw = picture.Width(), ph = picture.Height();
  Rect reference{0, 0, 0, 0};
  if (Options.PreviewMode)
    reference = {0, 0, size_.Width, size_.Height};
  else if (PreviousSize)
    reference = Rect::FromSize(*PreviousSize);
  const bool pad = Options.PreviewMode || reference.Width() > pw || reference.Height() > ph;

  std::optional<Bitmap> padded;
  if (pad) {
    const int64_t qw = int64_t{std::max(pw, reference.Width())} + 3;
    const int64_t qh = int64_t{std::max(ph, reference.Height())} + 3;
    if (qw > INT32_MAX || qh > INT32_MAX) return false;
    if (auto b = Bitmap::Create(static_cast<int32_t>(qw), static_cast<int32_t>(qh)))
      padded = std::move(*b);
    if (!padded || padded->Empty()) return false;
    const int32_t x = static_cast<int32_t>((qw - pw) / 2 + 1);
    const int32_t y = static_cast<int32_t>((qh - ph) / 2 + 1);
    padded->Fill(Bgr::FromColor(color_));
    picture.DrawOnto(*padded, x, y);
    // The picture's own pixels move with the whole picture.
    ContentRect.Offset(x, y);
  }
  PreviousSize.reset();
  RememberPicture();
  if (padded) picture.SetBitmap(std::move(*padded));
  return true;
}

}  // namespace orbel
