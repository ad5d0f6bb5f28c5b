// Loads picture files through the Windows decoders and prepares them as the
// show does, so tests/wine/codecs_test.sh can compare the pixels with what
// the Linux build prepares from the same files.
//
//   codec_peer prepare WxH COLOR OUTDIR FILE...
//       For each FILE: LoadFromFile on a control of W x H in COLOR
//       (0xBBGGRR, decimal or 0x hex); writes OUTDIR/<file name>.bmp and
//       prints "<file name> ok L,T,R,B" (ContentRect), or
//       "<file name> failed: <why>" when the load failed, in which case the
//       picture must still be the one before.
//   codec_peer decode OUTDIR FILE...
//       Decodes each FILE through the platform's decoders alone, as
//       tests/bmp_variants/decode_files.h describes, for a comparison byte
//       for byte with the Linux program bmp_variants.
//   codec_peer mangle WORKDIR FILE...
//       Loads 25 damaged copies of each FILE (bytes overwritten, the file
//       cut short, runs of 0xFF), made in WORKDIR from a fixed seed. Every
//       load must either succeed or fail leaving the picture as it was;
//       a crash or hang fails the calling test.
//   codec_peer caption
//       Draws captions with GDI in several font styles and checks that the
//       text lands inside the box the same font measures, in its colour,
//       with the background left as it was. Prints what it finds.
//
// Exit code 0 when every step behaved, 1 otherwise, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bmp_variants/decode_files.h"
#include "codecs/bmp_io.h"
#include "pictureshow/loading/picture_preparation.h"
#include "platform/file_system.h"
#include "platform/text_renderer.h"

namespace {

using namespace orbel;

// A picture prepared for a control of the given size and colour, read
// from the real file system.
struct Control {
  Control(Size size, TColor color)
      : preparation({}, platform::SystemFileSystem(), picture, size, color) {}
  TPicture picture;
  TPicturePreparation preparation;
};

std::string BaseName(const std::string& path) {
  const size_t at = path.find_last_of("\\/");
  return at == std::string::npos ? path : path.substr(at + 1);
}

int Prepare(int argc, char** argv) {
  if (argc < 6) return 2;
  int w = 0, h = 0;
  if (std::sscanf(argv[2], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return 2;
  const TColor color = static_cast<TColor>(std::strtoul(argv[3], nullptr, 0));
  const std::string outDir = argv[4];
  int failures = 0;
  for (int i = 5; i < argc; ++i) {
    // A fresh control each time: every file is a first load.
    Control control({w, h}, color);
    Bitmap marker(3, 2);
    control.picture.SetBitmap(marker);
    const TGraphic* before = control.picture.Graphic();
    const std::string name = BaseName(argv[i]);
    if (const Result<void> r = control.preparation.LoadFromFile(argv[i]); !r) {
      std::printf("%s failed: %s\n", name.c_str(), r.Message().c_str());
      if (control.picture.Graphic() != before) {
        std::printf("%s: the failed load replaced the picture\n", name.c_str());
        ++failures;
      }
      continue;
    }
    std::string error;
    if (!WriteBmpFile(outDir + "\\" + name + ".bmp", control.picture.Graphic()->Pixels, error)) {
      std::printf("%s: %s\n", name.c_str(), error.c_str());
      ++failures;
      continue;
    }
    const Rect& r = control.preparation.ContentRect;
    std::printf("%s ok %d,%d,%d,%d\n", name.c_str(), r.Left, r.Top, r.Right, r.Bottom);
  }
  return failures == 0 ? 0 : 1;
}

int Mangle(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::string workDir = argv[2];
  std::mt19937 rng(5);
  int loaded = 0, refused = 0, failures = 0, made = 0;
  for (int i = 3; i < argc; ++i) {
    const auto original = orbel::platform::SystemFileSystem().ReadFile(argv[i]);
    if (!original || original->empty()) {
      std::printf("mangle: cannot read %s\n", argv[i]);
      return 1;
    }
    const std::string name = BaseName(argv[i]);
    for (int k = 0; k < 25; ++k) {
      std::vector<uint8_t> d(original->begin(), original->end());
      const size_t n = d.size();
      if (k % 3 == 0) {
        // A few bytes overwritten, mostly in the headers.
        const int count = 1 + static_cast<int>(rng() % 6);
        for (int c = 0; c < count; ++c) {
          const size_t span = rng() % 10 < 7 ? std::min<size_t>(n, 64) : n;
          const uint8_t values[] = {0, 0xFF, 0x7F, 0x80, static_cast<uint8_t>(rng())};
          d[rng() % span] = values[rng() % 5];
        }
      } else if (k % 3 == 1) {
        d.resize(1 + rng() % (n > 1 ? n - 1 : 1));
      } else {
        const size_t at = rng() % n;
        for (size_t j = at; j < std::min(n, at + 4); ++j) d[j] = 0xFF;
      }
      const std::string path = workDir + "\\m" + std::to_string(made++) + "_" + name;
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
      Control control({150, 100}, 0x336699);
      control.picture.SetBitmap(Bitmap(3, 2));
      const TGraphic* before = control.picture.Graphic();
      if (control.preparation.LoadFromFile(path)) {
        ++loaded;
      } else {
        ++refused;
        if (control.picture.Graphic() != before) {
          std::printf("mangle: %s: the failed load replaced the picture\n", path.c_str());
          ++failures;
        }
      }
    }
  }
  std::printf("mangle: %d damaged files, %d loaded, %d refused\n", made, loaded, refused);
  return failures == 0 ? 0 : 1;
}

int Caption() {
  struct Style {
    const char* label;
    bool bold, italic, underline, strikeOut;
  };
  const Style styles[] = {
      {.label = "plain", .bold = false, .italic = false, .underline = false, .strikeOut = false},
      {.label = "bold", .bold = true, .italic = false, .underline = false, .strikeOut = false},
      {.label = "italic", .bold = false, .italic = true, .underline = false, .strikeOut = false},
      {.label = "underline+strike-out",
       .bold = false,
       .italic = false,
       .underline = true,
       .strikeOut = true}};
  const Bgr white{255, 255, 255};
  int failures = 0;
  for (const Style& s : styles) {
    for (const char* face : {"MS Sans Serif", "Arial"}) {
      Control control({240, 80}, 0x00FFFFFF);
      TPreparationOptions& o = control.preparation.Options;
      o.CaptionText = "Caption Wq";
      o.CaptionPosition = kCaptionControlBottom;
      o.CaptionFont.Name = face;
      o.CaptionFont.Size = 12;
      o.CaptionFont.Color = 0x000000C0;  // dark red
      o.CaptionFont.Bold = s.bold;
      o.CaptionFont.Italic = s.italic;
      o.CaptionFont.Underline = s.underline;
      o.CaptionFont.StrikeOut = s.strikeOut;
      Bitmap canvas(240, 80);
      canvas.Fill(white);
      control.preparation.DrawCaption(canvas);
      const Size t = platform::MeasureText(o.CaptionFont, o.CaptionText);
      const Point at = CaptionOrigin(kCaptionControlBottom, {}, t, {240, 80}, 0);
      // Italic glyphs lean past their advance; allow a few pixels there.
      const int slack = s.italic ? t.Height / 3 + 1 : 1;
      int inside = 0, outside = 0, offColour = 0;
      for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 240; ++x) {
          const Bgr p = canvas.Pixel(x, y);
          if (p == white) continue;
          if (p.R < p.G || p.R < p.B) ++offColour;
          const bool in =
              x >= at.X - slack && x < at.X + t.Width + slack && y >= at.Y && y < at.Y + t.Height;
          (in ? inside : outside)++;
        }
      const bool ok = t.Width > 0 && t.Height > 0 && inside > 30 && outside == 0 && offColour == 0;
      std::printf(
          "caption %s %s: size %dx%d at %d,%d; %d pixels inside, %d outside, %d off colour%s\n",
          face, s.label, t.Width, t.Height, at.X, at.Y, inside, outside, offColour,
          ok ? "" : "  <-- wrong");
      if (!ok) ++failures;
    }
  }
  // Bold is wider than plain with the same face: the style reaches the font.
  TFont plain, bold;
  plain.Name = bold.Name = "Arial";
  plain.Size = bold.Size = 12;
  bold.Bold = true;
  const Size pw = platform::MeasureText(plain, "Caption Wq");
  const Size bw = platform::MeasureText(bold, "Caption Wq");
  std::printf("caption Arial width plain %d, bold %d\n", pw.Width, bw.Width);
  if (bw.Width <= pw.Width) ++failures;
  // A larger size measures taller.
  TFont big = plain;
  big.Size = 24;
  const Size bg = platform::MeasureText(big, "Caption Wq");
  std::printf("caption Arial height 12pt %d, 24pt %d\n", pw.Height, bg.Height);
  if (bg.Height <= pw.Height * 3 / 2) ++failures;
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  int rc = 2;
  if (command == "prepare")
    rc = Prepare(argc, argv);
  else if (command == "decode" && argc >= 4)
    rc = orbel::testing::DecodeFilesTo(argv[2], '\\',
                                       std::vector<std::string>(argv + 3, argv + argc)) == 0
             ? 0
             : 1;
  else if (command == "mangle")
    rc = Mangle(argc, argv);
  else if (command == "caption")
    rc = Caption();
  if (rc == 2)
    std::fprintf(
        stderr,
        "usage: codec_peer prepare WxH COLOR OUTDIR FILE... | codec_peer decode OUTDIR FILE... | "
        "codec_peer mangle WORKDIR FILE... | "
        "codec_peer caption\n");
  std::fflush(stdout);
  return rc;
}
