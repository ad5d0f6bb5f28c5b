// The copy styles 1 to 57 against a plain reference: every style's pieces
// written out once more straight from the rules (the vertical styles in full,
// not as transposed horizontal ones), drawn pixel by pixel with the
// nearest-pixel rule of the stretching copy, and compared with the engine's
// frame on tiny and odd sizes at many positions. The invalidated rectangles
// must be the pieces' destinations, in the rules' order.
#include "pictureshow/compositor/rect_styles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "pictureshow/compositor/dispatch_fixture.h"
#include "pictureshow/compositor/frame_quantities.h"

namespace orbel::test {
namespace {

enum class Mirror { None, LeftRight, TopBottom };

struct RefPiece {
  Rect Dest, Source;
  Mirror Flip = Mirror::None;
};

// a * b / c rounded half up, for the non-negative operands of the extents.
int32_t RoundedScale(int32_t a, int32_t b, int32_t c) {
  return static_cast<int32_t>((2 * int64_t{a} * b + c) / (2 * int64_t{c}));
}

struct Extents {
  int32_t dx, dy;
};

Extents RevealedExtents(int32_t W, int32_t H, int32_t progress) {
  if (W >= H) {
    const int32_t dx = RoundedScale(W, progress, 100);
    return {dx, RoundedScale(dx, H, W)};
  }
  const int32_t dy = RoundedScale(H, progress, 100);
  return {RoundedScale(dy, W, H), dy};
}

// The width of a fold's mirrored strip along an axis of length L.
int32_t Fold(int32_t L, int32_t d) {
  const int32_t fifth = L / 5;
  if (d < fifth) return d / 2;
  if (L - d < fifth) return (L - d) / 2;
  return L / 10;
}

std::vector<RefPiece> RulePieces(int style, int32_t W, int32_t H, int32_t dx, int32_t dy) {
  const int32_t W2 = W / 2, H2 = H / 2, dx2 = dx / 2, dy2 = dy / 2;
  const Rect full{0, 0, W, H};
  auto one = [](Rect d, Rect s) { return std::vector<RefPiece>{{d, s}}; };
  auto same = [](Rect r) { return RefPiece{r, r}; };
  const int32_t f = Fold(W, dx), g = Fold(H, dy);
  switch (style) {
    case 1: return one({W - dx, 0, W, H}, full);
    case 2: return one({0, 0, dx, H}, full);
    case 3: return one({W - dx, 0, 2 * W - dx, H}, full);
    case 4: return one({dx - W, 0, dx, H}, full);
    case 5: return one({0, 0, dx, H}, {0, 0, dx, H});
    case 6: return one({W - dx, 0, W, H}, {W - dx, 0, W, H});
    case 7: return one({0, 0, 2 * W - dx, H}, {0, 0, dx, H});
    case 8: return one({dx - W, 0, W, H}, {W - dx, 0, W, H});
    case 9: return one({dx - W, 0, 2 * W - dx, H}, {(W - dx) / 2, 0, (W + dx) / 2, H});
    case 10: return one({(W - dx) / 2, 0, (W + dx) / 2, H}, full);
    case 11: return one({(W - dx) / 2, 0, (W + dx) / 2, H}, {(W - dx) / 2, 0, (W + dx) / 2, H});
    case 12: return {same({0, 0, dx2 + 1, H}), same({W - dx2 - 1, 0, W, H})};
    case 13:
      return {{{0, 0, dx2 + 1, H}, {0, 0, W2 + 1, H}}, {{W - dx2 - 1, 0, W, H}, {W2, 0, W, H}}};
    case 14:
      return {{{dx, 0, dx + f, H}, {dx + f, 0, dx + 2 * f, H}, Mirror::LeftRight},
              same({0, 0, dx, H})};
    case 15:
      return {{{W - dx - f, 0, W - dx, H}, {W - dx - 2 * f, 0, W - dx - f, H}, Mirror::LeftRight},
              same({W - dx, 0, W, H})};
    case 16: return {same({0, 0, dx, H}), {{dx, 0, W, H}, {dx, 0, dx + W / 20, H}}};
    case 17: return {same({W - dx, 0, W, H}), {{0, 0, W - dx, H}, {W - dx - W / 20, 0, W - dx, H}}};
    case 18: return one({0, H - dy, W, H}, full);
    case 19: return one({0, 0, W, dy}, full);
    case 20: return one({0, H - dy, W, 2 * H - dy}, full);
    case 21: return one({0, dy - H, W, dy}, full);
    case 22: return one({0, 0, W, dy}, {0, 0, W, dy});
    case 23: return one({0, H - dy, W, H}, {0, H - dy, W, H});
    case 24: return one({0, 0, W, 2 * H - dy}, {0, 0, W, dy});
    case 25: return one({0, dy - H, W, H}, {0, H - dy, W, H});
    case 26: return one({0, dy - H, W, 2 * H - dy}, {0, (H - dy) / 2, W, (H + dy) / 2});
    case 27: return one({0, (H - dy) / 2, W, (H + dy) / 2}, full);
    case 28: return one({0, (H - dy) / 2, W, (H + dy) / 2}, {0, (H - dy) / 2, W, (H + dy) / 2});
    case 29: return {same({0, 0, W, dy2 + 1}), same({0, H - dy2 - 1, W, H})};
    case 30:
      return {{{0, 0, W, dy2 + 1}, {0, 0, W, H2 + 1}}, {{0, H - dy2 - 1, W, H}, {0, H2, W, H}}};
    case 31:
      return {{{0, dy, W, dy + g}, {0, dy + g, W, dy + 2 * g}, Mirror::TopBottom},
              same({0, 0, W, dy})};
    case 32:
      return {{{0, H - dy - g, W, H - dy}, {0, H - dy - 2 * g, W, H - dy - g}, Mirror::TopBottom},
              same({0, H - dy, W, H})};
    case 33: return {same({0, 0, W, dy}), {{0, dy, W, H}, {0, dy, W, dy + H / 20}}};
    case 34: return {same({0, H - dy, W, H}), {{0, 0, W, H - dy}, {0, H - dy - H / 20, W, H - dy}}};
    case 35: return one({W - dx, H - dy, W, H}, full);
    case 36: return one({W - dx, 0, W, dy}, full);
    case 37: return one({0, 0, dx, dy}, full);
    case 38: return one({0, H - dy, dx, H}, full);
    case 39: return one({W - dx, H - dy, 2 * W - dx, 2 * H - dy}, full);
    case 40: return one({W - dx, dy - H, 2 * W - dx, dy}, full);
    case 41: return one({dx - W, dy - H, dx, dy}, full);
    case 42: return one({dx - W, H - dy, dx, 2 * H - dy}, full);
    case 43: return {same({0, 0, dx, dy})};
    case 44: return {same({0, H - dy, dx, H})};
    case 45: return {same({W - dx, H - dy, W, H})};
    case 46: return {same({W - dx, 0, W, dy})};
    case 47: return one({0, 0, 2 * W - dx, 2 * H - dy}, {0, 0, dx, dy});
    case 48: return one({0, dy - H, 2 * W - dx, H}, {0, H - dy, dx, H});
    case 49: return one({dx - W, dy - H, W, H}, {W - dx, H - dy, W, H});
    case 50: return one({dx - W, 0, W, 2 * H - dy}, {W - dx, 0, W, dy});
    case 51:
      return one({dx - W, dy - H, 2 * W - dx, 2 * H - dy},
                 {(W - dx) / 2, (H - dy) / 2, (W + dx) / 2, (H + dy) / 2});
    case 52: return one({(W - dx) / 2, (H - dy) / 2, (W + dx) / 2, (H + dy) / 2}, full);
    case 53: return {same({(W - dx) / 2, (H - dy) / 2, (W + dx) / 2, (H + dy) / 2})};
    case 54:
      return {same({0, 0, W, dy2}), same({0, H - dy2, W, H}), same({0, 0, dx2, H}),
              same({W - dx2, 0, W, H})};
    case 55:
      return {same({0, 0, dx2 + 1, dy2 + 1}), same({0, H - dy2 - 1, dx2 + 1, H}),
              same({W - dx2 - 1, H - dy2 - 1, W, H}), same({W - dx2 - 1, 0, W, dy2 + 1})};
    case 56:
      return {{{0, 0, dx2 + 1, dy2 + 1}, {0, 0, W2 + 1, H2 + 1}},
              {{0, H - dy2, dx2 + 1, H}, {0, H2 + 1, W2 + 1, H}},
              {{W - dx2, H - dy2, W, H}, {W2 + 1, H2 + 1, W, H}},
              {{W - dx2, 0, W, dy2 + 1}, {W2 + 1, 0, W, H2 + 1}}};
    case 57:
      return {{{(dx - W) / 2, 0, dx2 + 1, H2 + 1}, {0, 0, W2 + 1, H2 + 1}},
              {{W2 - 1, (dy - H) / 2, W, dy2 + 1}, {W2 - 1, 0, W, H2 + 1}},
              {{W - dx2, H2 - 1, W + (W - dx) / 2, H}, {W2 + 1, H2 - 1, W, H}},
              {{0, H - dy2, W2 + 1, H + (H - dy) / 2}, {0, H2 + 1, W2 + 1, H}}};
  }
  ADD_FAILURE() << "not a copy style: " << style;
  return {};
}

// One axis of the stretching copy for a single pixel: the source coordinate
// that destination coordinate c shows, or nullopt when c is outside the
// destination run. A run is an origin and a signed extent: a positive one
// covers the pixels from the origin on, a negative one the pixels ending at
// the origin. Differing signs mirror, and each destination pixel samples
// the source under its centre.
std::optional<int64_t> Sample(int64_t c, int64_t dOrigin, int64_t dExtent, int64_t sOrigin,
                              int64_t sExtent) {
  const int64_t n = std::llabs(dExtent), sn = std::llabs(sExtent);
  const int64_t lo = dExtent < 0 ? dOrigin + dExtent + 1 : dOrigin;
  const int64_t slo = sExtent < 0 ? sOrigin + sExtent + 1 : sOrigin;
  if (c < lo || c >= lo + n) return std::nullopt;
  const int64_t i = c - lo;
  const int64_t j = ((dExtent < 0) != (sExtent < 0)) ? n - 1 - i : i;
  return slo + ((2 * j + 1) * sn) / (2 * n);
}

void ReferenceCopy(Bitmap& frame, const Bitmap& picture, const RefPiece& piece) {
  Rect d = piece.Dest, s = piece.Source;
  if (piece.Flip == Mirror::None) {
    // A plain copy of an empty or inverted rectangle copies nothing.
    if (d.IsEmpty() || s.IsEmpty()) return;
  } else {
    // The mirrored copy clips its source to the picture, then turns the
    // destination's edges one pixel outward and around.
    s = s.Intersected(picture.Bounds());
    if (s.IsEmpty()) return;
    if (piece.Flip == Mirror::LeftRight) d = {d.Right + 1, d.Top, d.Left - 1, d.Bottom};
    if (piece.Flip == Mirror::TopBottom) d = {d.Left, d.Bottom + 1, d.Right, d.Top - 1};
  }
  for (int32_t y = 0; y < frame.Height(); ++y) {
    const auto sy = Sample(y, d.Top, d.Height(), s.Top, s.Height());
    if (!sy || *sy < 0 || *sy >= picture.Height()) continue;
    for (int32_t x = 0; x < frame.Width(); ++x) {
      const auto sx = Sample(x, d.Left, d.Width(), s.Left, s.Width());
      if (!sx || *sx < 0 || *sx >= picture.Width()) continue;
      frame.SetPixel(x, y, picture.Pixel(static_cast<int32_t>(*sx), static_cast<int32_t>(*sy)));
    }
  }
}

// The frame by the rules: the old picture, the earlier pieces whatever the
// position, then the final step.
Bitmap ReferenceFrame(const std::vector<RefPiece>& pieces, const Bitmap& old, const Bitmap& picture,
                      int progress) {
  Bitmap frame = old;
  for (size_t i = 0; i + 1 < pieces.size(); ++i) ReferenceCopy(frame, picture, pieces[i]);
  if (progress == 100) return picture;
  if (progress != 0) ReferenceCopy(frame, picture, pieces.back());
  return frame;
}

std::vector<int> PositionsFor(Size s) {
  std::vector<int> all;
  if (s.Width * s.Height <= 64) {
    for (int p = 0; p <= 100; ++p) all.push_back(p);
    return all;
  }
  return {0,  1,  2,  3,  5,  9,  10, 11, 19, 20, 21, 25, 33, 40, 49,
          50, 51, 60, 66, 75, 79, 80, 81, 89, 90, 95, 97, 98, 99, 100};
}

class CopyStyleTest : public ::testing::TestWithParam<int> {};

TEST_P(CopyStyleTest, MatchesTheRulesPixelForPixel) {
  const int style = GetParam();
  for (const Size size : OddSizes()) {
    FrameRig rig(size.Width, size.Height);
    for (const int progress : PositionsFor(size)) {
      SCOPED_TRACE(::testing::Message()
                   << "style " << style << ", " << size << ", Progress " << progress);
      const Extents e = RevealedExtents(size.Width, size.Height, progress);
      const auto pieces = RulePieces(style, size.Width, size.Height, e.dx, e.dy);
      ASSERT_FALSE(pieces.empty());
      rig.Progress = static_cast<uint8_t>(progress);
      const FrameRecord rec = rig.Run(static_cast<TShowStyle>(style));

      ASSERT_TRUE(rec.Drawn);
      ASSERT_EQ(FirstDifference(rig.Screen, ReferenceFrame(pieces, rig.Old, rig.New, progress)),
                "");
      // Every piece is invalidated once, in order, the last one after the
      // final step; the fold's piece by its rectangle, not its mirrored run.
      std::vector<Rect> want;
      for (const RefPiece& p : pieces) want.push_back(p.Dest);
      ASSERT_EQ(rec.Invalidated, want);
      EXPECT_EQ(rec.Progress, progress);
    }
  }
}

// Without a handler before the new frame nothing sees the old picture
// under the pieces, and a frame whose pieces cover the whole screen may
// skip copying it: from a screen holding anything at all, the frame is the
// rules' frame.
TEST_P(CopyStyleTest, FromAStaleScreenWithoutHandlers) {
  const int style = GetParam();
  std::vector<Size> sizes = OddSizes();
  sizes.push_back({203, 61});  // scaled rows long enough for the vector path's groups
  for (const Size size : sizes) {
    const Bitmap old = CodedPicture(size.Width, size.Height, kOldTag);
    const Bitmap picture = CodedPicture(size.Width, size.Height, kNewTag);
    for (const int progress : PositionsFor(size)) {
      SCOPED_TRACE(::testing::Message()
                   << "style " << style << ", " << size << ", Progress " << progress);
      const Extents e = RevealedExtents(size.Width, size.Height, progress);
      const auto pieces = RulePieces(style, size.Width, size.Height, e.dx, e.dy);
      Bitmap screen = CodedPicture(size.Width, size.Height, 99);
      (void)ComposeFrame(FrameInput{old, picture, screen, static_cast<uint8_t>(progress), 4,
                                    static_cast<TShowStyle>(style)},
                         FrameEvents{});
      ASSERT_EQ(FirstDifference(screen, ReferenceFrame(pieces, old, picture, progress)), "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllCopyStyles, CopyStyleTest, ::testing::Range(1, 58),
                         [](const auto& info) { return "Style" + std::to_string(info.param); });

// The fold's strip grows with the revealed part, holds a tenth of the width
// in the middle and shrinks at the end; the vertical fold follows the height.
TEST(FoldWidth, FollowsTheRevealedExtent) {
  const struct {
    int32_t d, width;
  } cases[] = {{0, 0},     {100, 50}, {199, 99}, {200, 100}, {500, 100},
               {800, 100}, {801, 99}, {900, 50}, {1000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "revealed " << c.d);
    FrameQuantities q;
    q.W = 1000;
    q.H = 1000;
    q.dx = q.dy = c.d;
    q.dx2 = q.dy2 = c.d / 2;
    q.W2 = q.H2 = 500;
    const CopyPieces horizontal = RectStylePieces(14, q);
    ASSERT_EQ(horizontal.Count, 2);
    EXPECT_EQ(horizontal.Piece[0].Dest, (Rect{c.d, 0, c.d + c.width, 1000}));
    EXPECT_TRUE(horizontal.Piece[0].MirrorX);
    EXPECT_FALSE(horizontal.Piece[0].MirrorY);
    const CopyPieces vertical = RectStylePieces(32, q);
    ASSERT_EQ(vertical.Count, 2);
    EXPECT_EQ(vertical.Piece[0].Dest, (Rect{0, 1000 - c.d - c.width, 1000, 1000 - c.d}));
    EXPECT_TRUE(vertical.Piece[0].MirrorY);
    EXPECT_FALSE(vertical.Piece[0].MirrorX);
  }
}

// W = 101 at Progress 51: dx = 52, and the centred wipe's edges are the
// truncated halves of 49 and 153.
TEST(CentredWipe, TruncatesItsHalves) {
  const CopyPieces p = RectStylePieces(11, ComputeFrameQuantities(101, 37, 51, 4));
  ASSERT_EQ(p.Count, 1);
  EXPECT_EQ(p.Piece[0].Dest, (Rect{24, 0, 76, 37}));
  EXPECT_EQ(p.Piece[0].Source, p.Piece[0].Dest);
}

TEST(RectStylePieces, NoPiecesOutsideTheCopyStyles) {
  const FrameQuantities q = ComputeFrameQuantities(10, 10, 50, 4);
  for (int style : {0, 58, 118, 127, 128, 255})
    EXPECT_EQ(RectStylePieces(static_cast<TShowStyle>(style), q).Count, 0) << style;
}

}  // namespace
}  // namespace orbel::test
