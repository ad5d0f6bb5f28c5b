// The cost of loading and preparing a picture, as a ratio to a baseline
// measured in the same run (counter `x_baseline`):
//
//   jpeg_load_prepare  a 4000 x 3000 photo (4:2:0, and 4:4:4) loaded and
//                      prepared for a 1920 x 1080 control, over a lean
//                      full-size decode of the same file with libjpeg-turbo:
//                      file already in memory, output allocated once, 16
//                      rows a call (scaled decoding should make preparing
//                      cheaper than that decode). One baseline decode and
//                      one load are timed in turn every iteration, and the
//                      ratio is of their medians. Counter x_imagemagick:
//                      the processor time of ImageMagick resizing the same
//                      file to fit 1920 x 1080 (`convert FILE -resize
//                      1920x1080 null:`, one thread, a child process, median
//                      of three) over ours; 0 when convert is not installed;
//   gif_load, bmp_load 1920 x 1080 files loaded (no preparation), over
//                      reading the file's bytes.
//
// Times are the thread's processor time (the machine is shared and noisy;
// everything measured runs on one thread). The pictures are made at
// start-up in a temporary folder, removed at exit.
//
//   build/linux/bench/loading_bench
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <jpeglib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "child_time.h"
#include "codecs/bmp_io.h"
#include "pictureshow/loading/picture_preparation.h"
#include "platform/file_system.h"

namespace {

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A picture prepared for a 1920 x 1080 control, read from the real file
// system.
struct Control {
  orbel::TPicture picture;
  orbel::TPicturePreparation preparation{
      {}, orbel::platform::SystemFileSystem(), picture, {1920, 1080}, 0};
};

// A photo-like picture: smooth gradients with fine texture, so the codecs
// work as hard as on a real photo.
orbel::Bitmap Photo(int32_t w, int32_t h) {
  orbel::Bitmap b(w, h);
  uint32_t noise = 12345;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* p = b.Row(y);
    for (int32_t x = 0; x < w; ++x, p += 3) {
      noise = noise * 1103515245 + 12345;
      const int n = static_cast<int>((noise >> 16) & 15);
      p[0] = static_cast<uint8_t>((x * 255 / w + n) & 0xFF);
      p[1] = static_cast<uint8_t>((y * 255 / h + n) & 0xFF);
      p[2] = static_cast<uint8_t>(((x + y) * 127 / (w + h) + 64 + n) & 0xFF);
    }
  }
  return b;
}

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    path = std::filesystem::temp_directory_path() / ("loading_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

std::string Folder() {
  static const TempFolder folder;
  return folder.path.string();
}

std::string WriteJpeg(const orbel::Bitmap& b, bool full444) {
  const std::string path = Folder() + (full444 ? "/photo444.jpg" : "/photo420.jpg");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = static_cast<JDIMENSION>(b.Width());
  c.image_height = static_cast<JDIMENSION>(b.Height());
  c.input_components = 3;
  c.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  if (full444)
    for (int i = 0; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&c, TRUE);
  for (int32_t y = 0; y < b.Height(); ++y) {
    JSAMPROW row = const_cast<uint8_t*>(b.Row(y));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
  return path;
}

std::string WriteGif(const orbel::Bitmap& b) {
  const std::string path = Folder() + "/screen.gif";
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  GifColorType colors[256];
  for (int i = 0; i < 256; ++i)
    colors[i] = {static_cast<GifByteType>(i & 0xE0), static_cast<GifByteType>((i & 0x1C) << 3),
                 static_cast<GifByteType>((i & 0x03) << 6)};
  ColorMapObject* map = GifMakeMapObject(256, colors);
  EGifPutScreenDesc(gif, b.Width(), b.Height(), 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, b.Width(), b.Height(), false, nullptr);
  std::vector<GifPixelType> line(static_cast<size_t>(b.Width()));
  for (int32_t y = 0; y < b.Height(); ++y) {
    const uint8_t* p = b.Row(y);
    for (int32_t x = 0; x < b.Width(); ++x, p += 3)
      line[static_cast<size_t>(x)] =
          static_cast<GifPixelType>((p[2] & 0xE0) | ((p[1] >> 3) & 0x1C) | (p[0] >> 6));
    EGifPutLine(gif, line.data(), b.Width());
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return path;
}

std::string WriteBmp(const orbel::Bitmap& b) {
  const std::string path = Folder() + "/screen.bmp";
  std::string error;
  orbel::WriteBmpFile(path, b, error);
  return path;
}

struct Files {
  std::string jpeg420, jpeg444, gif, bmp;
};
const Files& Pictures() {
  static const Files files = [] {
    Files f;
    const orbel::Bitmap photo = Photo(4000, 3000);
    f.jpeg420 = WriteJpeg(photo, false);
    f.jpeg444 = WriteJpeg(photo, true);
    const orbel::Bitmap screen = Photo(1920, 1080);
    f.gif = WriteGif(screen);
    f.bmp = WriteBmp(screen);
    return f;
  }();
  return files;
}

// A lean full-size decode with libjpeg-turbo: the file's bytes and the
// output are the caller's, made once; 16 rows a call, as the loader does.
void LeanJpegDecode(const std::string& file, std::vector<uint8_t>& pixels) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(file.data()),
               static_cast<unsigned long>(file.size()));
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&d);
  const size_t stride = static_cast<size_t>(d.output_width) * 3;
  pixels.resize(stride * d.output_height);  // a no-op after the first call
  while (d.output_scanline < d.output_height) {
    JSAMPROW rows[16];
    const JDIMENSION n = std::min<JDIMENSION>(16, d.output_height - d.output_scanline);
    for (JDIMENSION i = 0; i < n; ++i) rows[i] = pixels.data() + (d.output_scanline + i) * stride;
    jpeg_read_scanlines(&d, rows, n);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  benchmark::DoNotOptimize(pixels.data());
}

// The processor time of ImageMagick resizing path to fit 1920 x 1080, in a
// child process; 0 when it cannot run.
double ImageMagickSeconds(const std::string& path) {
  return orbel::ChildSeconds(
      {"convert", "-limit", "thread", "1", path, "-resize", "1920x1080", "null:"});
}

double MedianSeconds(const std::function<void()>& work, int rounds) {
  std::vector<double> t;
  for (int i = 0; i < rounds; ++i) {
    const double start = CpuSeconds();
    work();
    t.push_back(CpuSeconds() - start);
  }
  std::nth_element(t.begin(), t.begin() + rounds / 2, t.end());
  return t[static_cast<size_t>(rounds / 2)];
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Report(benchmark::State& state, double baseline, double total) {
  state.counters["x_baseline"] = total / static_cast<double>(state.iterations()) / baseline;
}

void JpegLoadPrepare(benchmark::State& state, const std::string& path) {
  const std::string file = *orbel::platform::SystemFileSystem().ReadFile(path);
  std::vector<uint8_t> pixels;
  LeanJpegDecode(file, pixels);  // the output allocated once, outside the timing
  // Each iteration times one baseline decode and one load, back to back, so
  // both see the same machine; the ratio is of their medians.
  std::vector<double> baseline, load;
  for (auto _ : state) {
    state.PauseTiming();
    double start = CpuSeconds();
    LeanJpegDecode(file, pixels);
    baseline.push_back(CpuSeconds() - start);
    state.ResumeTiming();
    start = CpuSeconds();
    Control control;
    if (!control.preparation.LoadFromFile(path)) state.SkipWithError("load failed");
    load.push_back(CpuSeconds() - start);
  }
  state.counters["x_baseline"] = Median(load) / Median(baseline);
  std::vector<double> magick;
  for (int i = 0; i < 3; ++i) magick.push_back(ImageMagickSeconds(path));
  state.counters["x_imagemagick"] = Median(magick) / Median(load);
}

void BM_jpeg420_load_prepare(benchmark::State& state) {
  JpegLoadPrepare(state, Pictures().jpeg420);
}
void BM_jpeg444_load_prepare(benchmark::State& state) {
  JpegLoadPrepare(state, Pictures().jpeg444);
}

void LoadOnly(benchmark::State& state, const std::string& path) {
  const double baseline = MedianSeconds(
      [&] { benchmark::DoNotOptimize(orbel::platform::SystemFileSystem().ReadFile(path)->data()); },
      21);
  double total = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    Control control;
    control.preparation.Options.PreparePicture = false;
    if (!control.preparation.LoadFromFile(path)) state.SkipWithError("load failed");
    total += CpuSeconds() - start;
  }
  Report(state, baseline, total);
}

void BM_gif_load(benchmark::State& state) { LoadOnly(state, Pictures().gif); }
void BM_bmp_load(benchmark::State& state) { LoadOnly(state, Pictures().bmp); }

BENCHMARK(BM_jpeg420_load_prepare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_jpeg444_load_prepare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gif_load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bmp_load)->Unit(benchmark::kMillisecond);

}  // namespace
