// Animated GIF through giflib: one full-size image per frame with its own
// colour table. A frame of at most 256 colours keeps them exactly; a
// richer one is reduced by giflib's median-cut quantizer. Delays are in
// hundredths of a second, at least 2, since viewers slow shorter ones down.
#include <gif_lib.h>

#include <algorithm>
#include <map>
#include <vector>

#include "picture_files.h"

namespace orbeltool {

namespace {

// GIF stores screen and image sides in 16-bit fields, so no side may exceed 65535.
constexpr int kMaxSide = 65535;
constexpr int kColors = 256;

// giflib's output callback. Each block giflib writes is appended to the std::string given to
// EGifOpen as user data, and returning length reports every byte as taken.
int AppendBytes(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<std::string*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  return length;
}

// One frame as palette indices, one per pixel in row order, plus its colours. Colors always has
// 256 entries, so both the exact path and the quantizer can fill any index.
struct IndexedFrame {
  std::vector<GifByteType> Indices;
  std::vector<GifColorType> Colors = std::vector<GifColorType>(kColors);
  int Count = kColors;  // colours used, a power of two as a colour table needs
};

// Gives the smallest power of two that is at least 2 and not below colors: 1 or 2 colours give 2,
// 3 gives 4, and 200 gives 256.
int TableSize(size_t colors) {
  int size = 2;
  while (static_cast<size_t>(size) < colors) size *= 2;
  return size;
}

// The frame's own colours when there are few enough, else nothing.
std::optional<IndexedFrame> ExactColors(const orbel::Bitmap& frame) {
  IndexedFrame out;
  out.Indices.reserve(static_cast<size_t>(frame.Width()) * static_cast<size_t>(frame.Height()));
  // Each distinct colour gets the next free index in the order it is first met, so the table holds
  // exactly the frame's colours.
  std::map<uint32_t, GifByteType> index;
  for (int32_t y = 0; y < frame.Height(); ++y) {
    for (int32_t x = 0; x < frame.Width(); ++x) {
      const orbel::Bgr p = frame.Pixel(x, y);
      const uint32_t key = p.ToColor();
      auto it = index.find(key);
      if (it == index.end()) {
        // A 257th distinct colour ends the exact path, and the caller then quantizes the whole
        // frame.
        if (index.size() == kColors) return std::nullopt;
        const auto i = static_cast<GifByteType>(index.size());
        out.Colors[i] = GifColorType{p.R, p.G, p.B};
        it = index.emplace(key, i).first;
      }
      out.Indices.push_back(it->second);
    }
  }
  out.Count = TableSize(index.size());
  return out;
}

// Splits the frame into the three channel planes GifQuantizeBuffer takes. The quantizer chooses up
// to 256 colours and an index per pixel and writes back in size how many colours it made.
orbel::Result<IndexedFrame> Quantized(const orbel::Bitmap& frame) {
  const size_t n = static_cast<size_t>(frame.Width()) * static_cast<size_t>(frame.Height());
  std::vector<GifByteType> r(n), g(n), b(n);
  size_t i = 0;
  for (int32_t y = 0; y < frame.Height(); ++y)
    for (int32_t x = 0; x < frame.Width(); ++x, ++i) {
      const orbel::Bgr p = frame.Pixel(x, y);
      r[i] = p.R, g[i] = p.G, b[i] = p.B;
    }
  IndexedFrame out;
  out.Indices.resize(n);
  int size = kColors;
  if (GifQuantizeBuffer(static_cast<unsigned>(frame.Width()), static_cast<unsigned>(frame.Height()),
                        &size, r.data(), g.data(), b.data(), out.Indices.data(),
                        out.Colors.data()) == GIF_ERROR)
    return orbel::Error{"cannot reduce a frame to 256 colours"};
  out.Count = TableSize(static_cast<size_t>(size));
  return out;
}

class GifWriter final : public AnimationWriter {
 public:
  ~GifWriter() override {
    if (gif_) EGifCloseFile(gif_, nullptr);
  }

  // The first frame opens the stream and fixes the size, and every later frame must match it. Each
  // frame is written full size at 0,0 with its own local colour table, no transparency, and a
  // disposal that leaves it in place.
  orbel::Result<void> Add(const orbel::Bitmap& frame, uint32_t ms) override {
    if (!gif_ && !Start(frame)) return Failed();
    if (frame.GetSize() != size_) return orbel::Error{"the frames differ in size"};
    std::optional<IndexedFrame> exact = ExactColors(frame);
    orbel::Result<IndexedFrame> indexed = exact ? std::move(*exact) : Quantized(frame);
    if (!indexed) return indexed.Failure();

    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    // Delays are rounded to the nearest hundredth of a second. 40 ms gives 4, and 14 ms gives 1,
    // which is raised to 2. Delays of 655.35 s and longer are clamped to 65535.
    gcb.DelayTime = static_cast<int>(std::clamp<uint32_t>((ms + 5) / 10, 2, 65535));
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&gcb, extension);
    // The map is needed only while the image descriptor and lines are written, and it is freed
    // below on every path after this point.
    ColorMapObject* map = GifMakeMapObject(indexed->Count, indexed->Colors.data());
    if (!map) return orbel::Error{"out of memory"};
    bool ok = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) !=
                  GIF_ERROR &&
              EGifPutImageDesc(gif_, 0, 0, size_.Width, size_.Height, false, map) != GIF_ERROR;
    // Rows are written one at a time from the index buffer; the loop stops at the first failure
    // with ok false.
    for (int32_t y = 0; ok && y < size_.Height; ++y)
      ok = EGifPutLine(gif_, indexed->Indices.data() + static_cast<size_t>(y) * size_.Width,
                       size_.Width) != GIF_ERROR;
    GifFreeMapObject(map);
    return ok ? orbel::Success() : Failed();
  }

  // Closing writes the trailer and passes the last bytes through AppendBytes, so bytes_ is
  // complete only after this. gif_ is cleared so the destructor does not close the file a second
  // time.
  orbel::Result<std::string> Finish() override {
    if (!gif_) return orbel::Error{"an animation needs a frame"};
    int error = 0;
    const int closed = EGifCloseFile(gif_, &error);
    gif_ = nullptr;
    if (closed == GIF_ERROR) return orbel::Error{std::string("GIF: ") + GifErrorString(error)};
    return std::move(bytes_);
  }

 private:
  // Called by the first Add. It checks the size, opens giflib over bytes_ and selects GIF89, which
  // the extensions need. It then writes a screen descriptor with no global colour table, followed
  // by the looping extension.
  bool Start(const orbel::Bitmap& first) {
    size_ = first.GetSize();
    if (size_.Width > kMaxSide || size_.Height > kMaxSide) {
      error_ = "a GIF frame is at most 65535 pixels on a side";
      return false;
    }
    int error = 0;
    gif_ = EGifOpen(&bytes_, AppendBytes, &error);
    if (!gif_) {
      error_ = GifErrorString(error);
      return false;
    }
    EGifSetGifVersion(gif_, true);
    // The application extension that makes viewers loop for ever.
    static const GifByteType kNetscape[] = "NETSCAPE2.0";
    static const GifByteType kLoop[] = {1, 0, 0};
    return EGifPutScreenDesc(gif_, size_.Width, size_.Height, 8, 0, nullptr) != GIF_ERROR &&
           EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
           EGifPutExtensionBlock(gif_, 11, kNetscape) != GIF_ERROR &&
           EGifPutExtensionBlock(gif_, 3, kLoop) != GIF_ERROR &&
           EGifPutExtensionTrailer(gif_) != GIF_ERROR;
  }

  // Prefers the message Start left in error_; otherwise it uses giflib's last error code, or 0
  // when no file is open.
  orbel::Error Failed() const {
    if (!error_.empty()) return orbel::Error{error_};
    return orbel::Error{std::string("GIF: ") + GifErrorString(gif_ ? gif_->Error : 0)};
  }

  GifFileType* gif_ = nullptr;
  std::string bytes_;
  orbel::Size size_{0, 0};
  std::string error_;
};

}  // namespace

std::unique_ptr<AnimationWriter> MakeGifWriter() { return std::make_unique<GifWriter>(); }

}  // namespace orbeltool
