// The copy of the show's rectangles to a window surface: every pixel inside
// a rectangle shows the show's colour in the surface's own format, whether
// the rows are widened (XRGB8888) or SDL converts them (any other format),
// and nothing outside the rectangles, the source or the surface changes.
// Painting straight into a surface shows what a window in memory shows.
#include "app/sdl/sdl_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "components/graphics.h"
#include "hosts/headless/headless_window.h"

namespace orbel {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

constexpr uint32_t kUntouched = 0xA55A3CC3u;

// Busy colours, so a swapped channel or a shifted pixel shows.
Bitmap Source(int32_t w, int32_t h) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      b.SetPixel(x, y,
                 {static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 13 + 5),
                  static_cast<uint8_t>(x * 3 ^ y * 11)});
  return b;
}

uint32_t RawPixel(const SDL_Surface& s, int x, int y) {
  uint32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(s.pixels) + y * s.pitch + x * 4, 4);
  return v;
}

bool Inside(const std::vector<Rect>& rects, int x, int y) {
  for (const Rect& r : rects)
    if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
  return false;
}

TEST(SdlScreenCopy, EachFormatShowsTheRectanglesAndNothingElse) {
  const Bitmap source = Source(37, 11);  // odd sizes: row ends off the 4-pixel step
  struct Case {
    const char* what;
    std::vector<Rect> rects;
  };
  const Case cases[] = {
      {"the whole source", {{0, 0, 37, 11}}},
      {"one pixel at each corner",
       {{0, 0, 1, 1}, {36, 0, 37, 1}, {0, 10, 1, 11}, {36, 10, 37, 11}}},
      {"strips of every narrow width",
       {{1, 0, 2, 11}, {4, 2, 6, 9}, {9, 1, 12, 3}, {20, 0, 27, 11}}},
      {"partly outside both", {{-5, -5, 3, 4}, {30, 8, 60, 40}}},
      {"overlapping", {{2, 2, 20, 8}, {10, 4, 30, 10}}},
      {"empty and reversed", {{5, 5, 5, 9}, {8, 3, 2, 1}}},
      {"wholly outside", {{40, 0, 50, 5}, {0, -9, 5, -1}}},
  };
  // XRGB8888 takes the widened rows; the others SDL's conversion.
  const uint32_t formats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888,
                              SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA8888};
  for (const uint32_t format : formats) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + ", " + c.what);
      // Wider than the source but shorter: the copy is clipped to both.
      SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 41, 9, 32, format));
      ASSERT_TRUE(target);
      SDL_FillRect(target.get(), nullptr, kUntouched);
      const uint32_t untouched = RawPixel(*target, 0, 0);

      const std::vector<SDL_Rect> copied = CopyToSurface(source, c.rects, *target);

      std::vector<Rect> expected;
      for (const Rect& r : c.rects) {
        const Rect clipped = r.Intersected({0, 0, 37, 9});
        if (!clipped.IsEmpty()) expected.push_back(clipped);
      }
      ASSERT_EQ(copied.size(), expected.size());
      for (size_t i = 0; i < copied.size(); ++i) {
        const Rect& e = expected[i];
        EXPECT_EQ(copied[i].x, e.Left);
        EXPECT_EQ(copied[i].y, e.Top);
        EXPECT_EQ(copied[i].w, e.Width());
        EXPECT_EQ(copied[i].h, e.Height());
      }
      for (int y = 0; y < target->h; ++y)
        for (int x = 0; x < target->w; ++x) {
          const uint32_t raw = RawPixel(*target, x, y);
          if (!Inside(expected, x, y)) {
            ASSERT_EQ(raw, untouched) << "changed outside at " << x << "," << y;
            continue;
          }
          Bgr got;
          SDL_GetRGB(raw, target->format, &got.R, &got.G, &got.B);
          ASSERT_EQ(got, source.Pixel(x, y)) << "at " << x << "," << y;
        }
    }
  }
}

// Paints what a show's control paints: a colour, then a picture over part
// of it, opaque or leaving out a key colour.
class PaintingControl final : public TGraphicControl {
 public:
  explicit PaintingControl(bool keyed) {
    picture_.Pixels() = Source(23, 7);
    if (keyed) {
      // Keyed pixels at a row's start and end, alone and in runs.
      for (const Point p : {Point{0, 0}, Point{22, 0}, Point{5, 3}, Point{6, 3}, Point{7, 3},
                            Point{0, 6}, Point{1, 6}, Point{22, 6}})
        picture_.Pixels().SetPixel(p.X, p.Y, Bgr::FromColor(kKey));
      picture_.Transparent = true;
      picture_.TransparentColor = kKey;
    }
  }
  void Paint() override {
    Canvas()->FillRect({0, 0, Width(), Height()}, 0x204080);
    Canvas()->Draw(3, 2, picture_);
  }

 private:
  static constexpr TColor kKey = 0x00FF00;
  TBitmap picture_;
};

TEST(SdlSurfaceTarget, PaintsWhatAWindowInMemoryShowsInEachFormat) {
  const uint32_t formats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888,
                              SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA8888};
  for (const uint32_t format : formats)
    for (const bool keyed : {false, true}) {
      SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + (keyed ? ", keyed" : ""));
      SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 31, 13, 32, format));
      ASSERT_TRUE(surface);
      SDL_Surface* s = surface.get();
      platform::HeadlessWindow direct(std::make_unique<TSdlSurfaceTarget>([s] { return s; }),
                                      0x0000FF);
      platform::HeadlessWindow memory(31, 13, 0x0000FF);
      ASSERT_EQ(direct.ClientRect(), memory.ClientRect());
      PaintingControl a(keyed), b(keyed);
      for (auto [control, window] : {std::pair{&a, &direct}, std::pair{&b, &memory}}) {
        control->SetBounds(2, 1, 26, 11);  // the window's background around it
        control->SetParent(window);
        window->InvalidateRect(window->ClientRect(), true);
        window->Update();
      }
      for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 31; ++x) {
          Bgr got;
          SDL_GetRGB(RawPixel(*s, x, y), s->format, &got.R, &got.G, &got.B);
          ASSERT_EQ(got, memory.Surface().Pixel(x, y)) << "at " << x << "," << y;
        }
    }
}

TEST(SdlScreenCopy, AnEmptySourceCopiesNothing) {
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGB888));
  ASSERT_TRUE(target);
  EXPECT_TRUE(CopyToSurface(Bitmap(), {{0, 0, 4, 4}}, *target).empty());
}

}  // namespace
}  // namespace orbel
