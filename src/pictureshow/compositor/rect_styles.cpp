/*
 * Turns the frame quantities into the rectangle copies of copy styles 1 to 57. RectStylePieces
 * picks a builder by range. The vertical styles 18 to 34 reuse the horizontal rules: they
 * transpose the quantities, build the pieces, then transpose each piece back. A piece's
 * destination may reach outside the frame (the slides) and may differ in size from its source (the
 * stretches and squeezes). The caller copies and invalidates the earlier pieces first and copies
 * the last one in its final step.
 */
#include "pictureshow/compositor/rect_styles.h"

#include <utility>

namespace orbel {

namespace {

// There is no bound check; each style here adds at most four pieces, which is the size of Piece.
void Add(CopyPieces& p, Rect dest, Rect source, bool mirrorX = false, bool mirrorY = false) {
  p.Piece[p.Count++] = CopyPiece{dest, source, mirrorX, mirrorY};
}

// Width of the fold styles' mirrored strip: grows with the revealed part at
// the start, holds a tenth of the width, and shrinks to nothing at the end.
int32_t FoldWidth(int32_t W, int32_t dx, int32_t dx2) {
  // For W 500 the fifth is 100. At dx 60 the strip is 30 wide, at dx 250 it is 50, at dx 450 it is
  // 25, and at dx 500 it is gone.
  const int32_t fifth = W / 5;
  if (dx < fifth) return dx2;
  if (W - dx < fifth) return (W - dx) / 2;
  return W / 10;
}

// Styles 1 to 17, written for the horizontal axis. The vertical twins run the
// same rules on the transposed frame (see Transposed below).
CopyPieces Horizontal(int style, const FrameQuantities& q) {
  const int32_t W = q.W, H = q.H, dx = q.dx, W2 = q.W2, dx2 = q.dx2;
  const Rect full{0, 0, W, H};
  CopyPieces p;
  switch (style) {
    case 1: Add(p, {W - dx, 0, W, H}, full); break;
    case 2: Add(p, {0, 0, dx, H}, full); break;
    case 3: Add(p, {W - dx, 0, 2 * W - dx, H}, full); break;
    case 4: Add(p, {dx - W, 0, dx, H}, full); break;
    case 5: Add(p, {0, 0, dx, H}, {0, 0, dx, H}); break;
    case 6: Add(p, {W - dx, 0, W, H}, {W - dx, 0, W, H}); break;
    // The first dx columns are stretched over 2W - dx. For W 400 and dx 100 they span 700 columns,
    // of which the frame shows 400; at dx = W this is a plain copy.
    case 7: Add(p, {0, 0, 2 * W - dx, H}, {0, 0, dx, H}); break;
    case 8: Add(p, {dx - W, 0, W, H}, {W - dx, 0, W, H}); break;
    case 9: Add(p, {dx - W, 0, 2 * W - dx, H}, {(W - dx) / 2, 0, (W + dx) / 2, H}); break;
    case 10: Add(p, {(W - dx) / 2, 0, (W + dx) / 2, H}, full); break;
    case 11: {
      const Rect r{(W - dx) / 2, 0, (W + dx) / 2, H};
      Add(p, r, r);
      break;
    }
    case 12:
      // The extra column lets the halves meet for odd widths. With W 401 at the end, dx2 is 200,
      // so the left part ends at 201 and the right part starts at 200.
      Add(p, {0, 0, dx2 + 1, H}, {0, 0, dx2 + 1, H});
      Add(p, {W - dx2 - 1, 0, W, H}, {W - dx2 - 1, 0, W, H});
      break;
    case 13:
      Add(p, {0, 0, dx2 + 1, H}, {0, 0, W2 + 1, H});
      Add(p, {W - dx2 - 1, 0, W, H}, {W2, 0, W, H});
      break;
    case 14: {
      const int32_t f = FoldWidth(W, dx, dx2);
      // The mirrored strip is added first, so the plain copy of the revealed part is the frame's
      // final piece.
      Add(p, {dx, 0, dx + f, H}, {dx + f, 0, dx + 2 * f, H}, true);
      Add(p, {0, 0, dx, H}, {0, 0, dx, H});
      break;
    }
    case 15: {
      const int32_t f = FoldWidth(W, dx, dx2);
      Add(p, {W - dx - f, 0, W - dx, H}, {W - dx - 2 * f, 0, W - dx - f, H}, true);
      Add(p, {W - dx, 0, W, H}, {W - dx, 0, W, H});
      break;
    }
    case 16:
      Add(p, {0, 0, dx, H}, {0, 0, dx, H});
      // The rest of the frame is stretched from a slice W / 20 wide just past the revealed part.
      Add(p, {dx, 0, W, H}, {dx, 0, dx + W / 20, H});
      break;
    case 17:
      Add(p, {W - dx, 0, W, H}, {W - dx, 0, W, H});
      Add(p, {0, 0, W - dx, H}, {W - dx - W / 20, 0, W - dx, H});
      break;
    default: break;
  }
  return p;
}

FrameQuantities Transposed(const FrameQuantities& q) {
  FrameQuantities t = q;
  std::swap(t.W, t.H);
  std::swap(t.dx, t.dy);
  std::swap(t.W2, t.H2);
  std::swap(t.dx2, t.dy2);
  return t;
}

Rect Transposed(const Rect& r) { return {r.Top, r.Left, r.Bottom, r.Right}; }

CopyPieces Vertical(int horizontalStyle, const FrameQuantities& q) {
  // For style 18 this runs case 1 on an H x W frame. Its piece {H - dy, 0, H, W} transposes to {0,
  // H - dy, W, H}, which squeezes the picture into a bottom strip dy high.
  CopyPieces p = Horizontal(horizontalStyle, Transposed(q));
  for (int i = 0; i < p.Count; ++i) {
    CopyPiece& c = p.Piece[i];
    c.Dest = Transposed(c.Dest);
    c.Source = Transposed(c.Source);
    // A mirror across columns in the transposed frame is a mirror across rows in the real one.
    std::swap(c.MirrorX, c.MirrorY);
  }
  return p;
}

CopyPieces CornerAndCentre(int style, const FrameQuantities& q) {
  const int32_t W = q.W, H = q.H, dx = q.dx, dy = q.dy;
  const Rect full{0, 0, W, H};
  const Rect centre{(W - dx) / 2, (H - dy) / 2, (W + dx) / 2, (H + dy) / 2};
  CopyPieces p;
  switch (style) {
    case 35: Add(p, {W - dx, H - dy, W, H}, full); break;
    case 36: Add(p, {W - dx, 0, W, dy}, full); break;
    case 37: Add(p, {0, 0, dx, dy}, full); break;
    case 38: Add(p, {0, H - dy, dx, H}, full); break;
    case 39: Add(p, {W - dx, H - dy, 2 * W - dx, 2 * H - dy}, full); break;
    case 40: Add(p, {W - dx, dy - H, 2 * W - dx, dy}, full); break;
    case 41: Add(p, {dx - W, dy - H, dx, dy}, full); break;
    case 42: Add(p, {dx - W, H - dy, dx, 2 * H - dy}, full); break;
    case 43: Add(p, {0, 0, dx, dy}, {0, 0, dx, dy}); break;
    case 44: Add(p, {0, H - dy, dx, H}, {0, H - dy, dx, H}); break;
    case 45: Add(p, {W - dx, H - dy, W, H}, {W - dx, H - dy, W, H}); break;
    case 46: Add(p, {W - dx, 0, W, dy}, {W - dx, 0, W, dy}); break;
    case 47: Add(p, {0, 0, 2 * W - dx, 2 * H - dy}, {0, 0, dx, dy}); break;
    case 48: Add(p, {0, dy - H, 2 * W - dx, H}, {0, H - dy, dx, H}); break;
    case 49: Add(p, {dx - W, dy - H, W, H}, {W - dx, H - dy, W, H}); break;
    case 50: Add(p, {dx - W, 0, W, 2 * H - dy}, {W - dx, 0, W, dy}); break;
    // The centre dx x dy part of the picture is stretched over a centred (3W - 2dx) x (3H - 2dy)
    // rectangle, which shrinks to a plain copy when dx and dy reach W and H.
    case 51: Add(p, {dx - W, dy - H, 2 * W - dx, 2 * H - dy}, centre); break;
    case 52: Add(p, centre, full); break;
    case 53: Add(p, centre, centre); break;
    default: break;
  }
  return p;
}

CopyPieces FourPiece(int style, const FrameQuantities& q) {
  const int32_t W = q.W, H = q.H, dx = q.dx, dy = q.dy;
  const int32_t W2 = q.W2, H2 = q.H2, dx2 = q.dx2, dy2 = q.dy2;
  CopyPieces p;
  auto same = [&p](Rect r) { Add(p, r, r); };
  switch (style) {
    case 54:
      same({0, 0, W, dy2});
      same({0, H - dy2, W, H});
      same({0, 0, dx2, H});
      same({W - dx2, 0, W, H});
      break;
    case 55:
      // Each corner reaches one column and row past half of dx and dy, so the four corners overlap
      // at the centre at the end.
      same({0, 0, dx2 + 1, dy2 + 1});
      same({0, H - dy2 - 1, dx2 + 1, H});
      same({W - dx2 - 1, H - dy2 - 1, W, H});
      same({W - dx2 - 1, 0, W, dy2 + 1});
      break;
    case 56:
      Add(p, {0, 0, dx2 + 1, dy2 + 1}, {0, 0, W2 + 1, H2 + 1});
      Add(p, {0, H - dy2, dx2 + 1, H}, {0, H2 + 1, W2 + 1, H});
      Add(p, {W - dx2, H - dy2, W, H}, {W2 + 1, H2 + 1, W, H});
      Add(p, {W - dx2, 0, W, dy2 + 1}, {W2 + 1, 0, W, H2 + 1});
      break;
    case 57:
      // The four quarters slide in like a pinwheel; (dx - W) / 2 and
      // (dy - H) / 2 are never positive and truncate toward zero.
      Add(p, {(dx - W) / 2, 0, dx2 + 1, H2 + 1}, {0, 0, W2 + 1, H2 + 1});
      Add(p, {W2 - 1, (dy - H) / 2, W, dy2 + 1}, {W2 - 1, 0, W, H2 + 1});
      Add(p, {W - dx2, H2 - 1, W + (W - dx) / 2, H}, {W2 + 1, H2 - 1, W, H});
      Add(p, {0, H - dy2, W2 + 1, H + (H - dy) / 2}, {0, H2 + 1, W2 + 1, H});
      break;
    default: break;
  }
  return p;
}

}  // namespace

CopyPieces RectStylePieces(TShowStyle style, const FrameQuantities& q) {
  if (style >= 1 && style <= 17) return Horizontal(style, q);
  if (style >= 18 && style <= 34) return Vertical(style - 17, q);
  if (style >= 35 && style <= 53) return CornerAndCentre(style, q);
  if (style >= 54 && style <= 57) return FourPiece(style, q);
  return {};
}

}  // namespace orbel
