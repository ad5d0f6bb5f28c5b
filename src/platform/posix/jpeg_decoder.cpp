// JPEG decoding with libjpeg-turbo.
//
// libjpeg reports fatal errors through error_exit, which must not return;
// we longjmp back to the one frame that called into the library. That frame
// keeps every C++ object it owns behind a pointer made before setjmp, so the
// jump skips no destructor.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

// jpeglib.h needs size_t and FILE declared before it, and jerror.h after it.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "codecs/decoding_policy.h"
#include "codecs/exif_orientation.h"
#include "platform/posix/picture_readers.h"
#include "raster/resample.h"

namespace orbel::platform {
namespace {

// A corrupt file can ask for thousands of progressive scans, each a pass
// over the whole coefficient buffer; real files have a few dozen.
constexpr long kMaxScans = 500;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  cinfo->err->format_message(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level) {
  // A file that ends early decodes as grey from there on; we call it broken
  // rather than show half a picture. The same holds when the compressed
  // data stops at a marker (the end-of-picture one, most often) before the
  // picture is complete: a few hundred bytes declaring 30,000 x 30,000
  // pixels would otherwise be shown as a grey picture of that size.
  if (level < 0 &&
      (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER))
    ErrorExit(cinfo);
  if (level < 0) cinfo->err->num_warnings++;
}

void OutputMessage(j_common_ptr) {}

void Progress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
    cinfo->err->msg_code = JERR_BAD_PROGRESSION;
    ErrorExit(cinfo);
  }
}

struct State {
  std::span<const uint8_t> file;
  // The picture as decoded, or, when it is fitted as it is read, the
  // fitted picture taking the decoded rows as they come.
  std::optional<Bitmap> pixels;
  std::optional<RowResampler> fitter;
  std::vector<uint8_t> band;      // the rows of one read when fitting
  std::vector<uint8_t> scanline;  // CMYK rows
  std::string error;
};

// Where the decoded row y goes, the i-th of its read.
uint8_t* OutputRow(State* state, size_t i, JDIMENSION y, int32_t width) {
  if (state->fitter) return state->band.data() + i * static_cast<size_t>(width) * 3;
  return state->pixels->Row(static_cast<int32_t>(y));
}

void CmykToBgr(const uint8_t* s, uint8_t* row, int32_t width, bool adobeInverted) {
  for (int32_t x = 0; x < width; ++x, s += 4, row += 3) {
    // Adobe writes CMYK inverted (255 = no ink).
    const int c = adobeInverted ? s[0] : 255 - s[0], m = adobeInverted ? s[1] : 255 - s[1];
    const int ye = adobeInverted ? s[2] : 255 - s[2], k = adobeInverted ? s[3] : 255 - s[3];
    row[0] = static_cast<uint8_t>(ye * k / 255);
    row[1] = static_cast<uint8_t>(m * k / 255);
    row[2] = static_cast<uint8_t>(c * k / 255);
  }
}

// Returns false (error in state->error) on failure. Owns no C++ object.
bool Decode(State* state, const MinimumSizeFn* minimumSize, DecodeFit fit, int orientation,
            Size* fullSize) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  jpeg_progress_mgr progress;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.emit_message = EmitMessage;
  err.pub.output_message = OutputMessage;
  err.message[0] = 0;
  if (setjmp(err.jump)) {
    state->error = std::string("JPEG: ") + err.message;
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = 768L << 20;
  progress.progress_monitor = Progress;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, state->file.data(), static_cast<unsigned long>(state->file.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > 65535 ||
      cinfo.image_height > 65535) {
    state->error = "JPEG: bad picture size";
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  const Size stored{static_cast<int32_t>(cinfo.image_width),
                    static_cast<int32_t>(cinfo.image_height)};
  const JpegScale scale = ChooseJpegScale(stored, orientation, *minimumSize);
  *fullSize = scale.Full;

  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  cinfo.dct_method = JDCT_ISLOW;
  // The scale every system decodes at (ChooseJpegScale), in eighths.
  cinfo.scale_num = 8 / static_cast<unsigned>(scale.Denominator);
  cinfo.scale_denom = 8;
  jpeg_calc_output_dimensions(&cinfo);
  // A picture decoded smaller is shrunk again afterwards, which smooths far
  // more than the fine chroma upsampling would.
  if (cinfo.scale_num < 8) cinfo.do_fancy_upsampling = FALSE;
  const int32_t w = static_cast<int32_t>(cinfo.output_width);
  const int32_t h = static_cast<int32_t>(cinfo.output_height);
  // Checked before the decoder allocates its own buffers for the picture.
  if (!Bitmap::SizeAllowed(w, h)) {
    state->error = "JPEG: picture too large";
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // A picture the caller shrinks to the minimum size anyway is shrunk here,
  // row by row, so the decode is never held whole; the same pixels as
  // resampling it afterwards. A turned picture is turned before it is
  // fitted, so it is decoded whole.
  const bool fitting = fit == DecodeFit::Fit && *minimumSize && orientation == 1 &&
                       scale.Need.Width <= w && scale.Need.Height <= h &&
                       (scale.Need.Width < w || scale.Need.Height < h);
  try {
    if (fitting) state->fitter = RowResampler::Create({w, h}, scale.Need.Width, scale.Need.Height);
    if (state->fitter)
      state->band.resize(static_cast<size_t>(w) * 3 * 16);
    else
      state->pixels.emplace(w, h, Bitmap::Contents::Unset);
    if (cmyk) state->scanline.resize(static_cast<size_t>(w) * 4);
  } catch (const std::bad_alloc&) {
    state->error = "JPEG: out of memory";
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_start_decompress(&cinfo);
  const bool adobeInverted = cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    // Several rows a call, straight into their place: the upsampler makes
    // two rows at once and would otherwise keep one aside and copy it.
    // CMYK comes one row at a time through the scanline buffer.
    JSAMPROW rows[16];
    const JDIMENSION y = cinfo.output_scanline;
    const JDIMENSION n = cmyk ? 1 : std::min<JDIMENSION>(16, cinfo.output_height - y);
    for (JDIMENSION i = 0; i < n; ++i)
      rows[i] = cmyk ? state->scanline.data() : OutputRow(state, i, y + i, w);
    const JDIMENSION got = jpeg_read_scanlines(&cinfo, rows, n);
    if (got == 0) break;
    for (JDIMENSION i = 0; i < got; ++i) {
      uint8_t* row = OutputRow(state, i, y + i, w);
      if (cmyk) CmykToBgr(state->scanline.data(), row, w, adobeInverted);
      if (state->fitter) state->fitter->Push(row);
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  if (state->fitter) {
    state->pixels = state->fitter->Take();
    if (!state->pixels) {
      state->error = "JPEG: picture incomplete";
      return false;
    }
  }
  return true;
}

}  // namespace

Result<DecodedPicture> DecodeJpegBytes(std::span<const uint8_t> file,
                                       const MinimumSizeFn& minimumSize, DecodeFit fit) {
  auto state = std::make_unique<State>();
  state->file = file;
  const int orientation = JpegExifOrientation(file);
  Size full{0, 0};
  if (!Decode(state.get(), &minimumSize, fit, orientation, &full)) return Error{state->error};
  DecodedPicture out;
  try {
    out.Graphic.Pixels = ApplyOrientation(std::move(*state->pixels), orientation);
  } catch (const std::bad_alloc&) {
    return Error{"JPEG: out of memory"};
  }
  out.FullSize = full;
  return out;
}

}  // namespace orbel::platform
