#include "pictureshow/compositor/region_builders.h"

#include <algorithm>

#include "base/random.h"
#include "raster/region_shapes.h"

namespace orbel {

void RegionPieces::Add(Rect r) {
  r.Intersect(frame_);
  if (r.IsEmpty()) return;
  if (!rects_.empty()) {
    Rect& last = rects_.back();
    // Same rows, overlapping or touching columns: one wider rectangle.
    if (last.Top == r.Top && last.Bottom == r.Bottom && r.Left <= last.Right &&
        last.Left <= r.Right) {
      last.Left = std::min(last.Left, r.Left);
      last.Right = std::max(last.Right, r.Right);
      return;
    }
    // Same columns, overlapping or touching rows: one taller rectangle.
    if (last.Left == r.Left && last.Right == r.Right && r.Top <= last.Bottom &&
        last.Top <= r.Bottom) {
      last.Top = std::min(last.Top, r.Top);
      last.Bottom = std::max(last.Bottom, r.Bottom);
      return;
    }
  }
  rects_.push_back(r);
}

void RegionPieces::AddTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                               int32_t y3) {
  const Point corners[] = {{x1, y1}, {x2, y2}, {x3, y3}};
  AppendPolygonRects(corners, frame_, rects_);
}

std::optional<Region> RegionPieces::Build() const {
  if (rects_.empty()) return std::nullopt;
  return Region::FromRects(rects_);
}

// The loops below run in 64 bits: a loop bound such as Height + 5 must not
// wrap for any int32 size.

std::optional<Region> StripeRegion(int32_t XLen, int32_t YLen, int32_t Width, int32_t Height,
                                   int32_t Snap, int32_t RowMode, int32_t ColMode) {
  RegionPieces pieces(Width, Height);
  auto rect = [](int64_t l, int64_t t, int64_t r, int64_t b) {
    auto c = [](int64_t v) {
      return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return Rect{c(l), c(t), c(r), c(b)};
  };
  const int64_t w = Width, h = Height;

  if (RowMode != 0) {
    int64_t len = XLen;
    if (len > w) {
      // Second half: the first set is full, the second grows by len - w.
      for (int64_t y = 5; y < h + 5; y += 10) {
        pieces.Add(rect(0, y - 5, w, y));
        if (RowMode == 1 || RowMode == 4)
          pieces.Add(rect(2 * w - len, y, w, y + 5));
        else if (RowMode == 2 || RowMode == 5)
          pieces.Add(rect(0, y, len - w, y + 5));
      }
    } else {
      if (len + Snap > w) len = w;
      for (int64_t y = 0; y < h + 5; y += 10) {
        if (RowMode == 1 || RowMode == 5) {
          pieces.Add(rect(w - len, y, w, y + 5));
        } else if (RowMode == 2 || RowMode == 4) {
          pieces.Add(rect(0, y, len, y + 5));
        } else if (RowMode == 3) {
          pieces.Add(rect(w - len, y, w, y + 5));
          pieces.Add(rect(0, y + 5, len, y + 10));
        }
      }
    }
  }

  if (ColMode != 0) {
    int64_t len = YLen;
    if (len > h) {
      for (int64_t x = 5; x < w + 5; x += 10) {
        pieces.Add(rect(x - 5, 0, x, h));
        if (ColMode == 1 || ColMode == 4)
          pieces.Add(rect(x, 2 * h - len, x + 5, h));
        else if (ColMode == 2 || ColMode == 5)
          pieces.Add(rect(x, 0, x + 5, len - h));
      }
    } else {
      if (len + Snap > h) len = h;
      for (int64_t x = 0; x < w + 5; x += 10) {
        if (ColMode == 1 || ColMode == 5) {
          pieces.Add(rect(x, h - len, x + 5, h));
        } else if (ColMode == 2 || ColMode == 4) {
          pieces.Add(rect(x, 0, x + 5, len));
        } else if (ColMode == 3) {
          pieces.Add(rect(x, h - len, x + 5, h));
          pieces.Add(rect(x + 5, 0, x + 10, len));
        }
      }
    }
  }
  return pieces.Build();
}

std::optional<Region> RaggedBandRegion(int32_t XLen, int32_t YLen, int32_t Width, int32_t Height,
                                       int32_t RowMode, int32_t ColMode) {
  RegionPieces pieces(Width, Height);
  // Sizes are positive here (the loops do not run otherwise), and a jitter of
  // at most a seventh of them keeps every sum below inside 32 bits only for
  // extents of picture size; compute in 64 bits and clamp for the rest.
  auto c = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  const int64_t w = Width, h = Height;

  if (RowMode != 0) {
    const int32_t jitter = XLen < Width ? Width / 7 : 0;
    const int64_t depth = 5 + (h > 0 ? h % 5 : 0);
    for (int64_t y = 0; y < h; y += 5) {
      const int32_t top = c(y), bottom = c(y + depth);
      const int64_t r1 = Random(jitter), r2 = Random(jitter);
      if (RowMode == 1) {
        pieces.Add({c(w - XLen + r1 - r2), top, Width, bottom});
      } else if (RowMode == 2) {
        pieces.Add({0, top, c(XLen + r1 - r2), bottom});
      } else {
        const int64_t r3 = Random(jitter), r4 = Random(jitter);
        if (RowMode == 3) {
          pieces.Add({c((w - XLen + r1 - r2) / 2), top, Width / 2, bottom});
          pieces.Add({Width / 2, top, c((w + XLen + r3 - r4) / 2), bottom});
        } else {
          pieces.Add({c(w - (XLen + r1 - r2) / 2), top, Width, bottom});
          pieces.Add({0, top, c((XLen + r3 - r4) / 2), bottom});
        }
      }
    }
  }

  if (ColMode != 0) {
    const int32_t jitter = YLen < Height ? Height / 7 : 0;
    const int64_t depth = 5 + (w > 0 ? w % 5 : 0);
    for (int64_t x = 0; x < w; x += 5) {
      const int32_t left = c(x), right = c(x + depth);
      const int64_t r1 = Random(jitter), r2 = Random(jitter);
      if (ColMode == 1) {
        pieces.Add({left, c(h - YLen + r1 - r2), right, Height});
      } else if (ColMode == 2) {
        pieces.Add({left, 0, right, c(YLen + r1 - r2)});
      } else {
        const int64_t r3 = Random(jitter), r4 = Random(jitter);
        if (ColMode == 3) {
          pieces.Add({left, c((h - YLen + r1 - r2) / 2), right, Height / 2});
          pieces.Add({left, Height / 2, right, c((h + YLen + r3 - r4) / 2)});
        } else {
          pieces.Add({left, c(h - (YLen + r1 - r2) / 2), right, Height});
          pieces.Add({left, 0, right, c((YLen + r3 - r4) / 2)});
        }
      }
    }
  }
  return pieces.Build();
}

namespace {

// The shape of the eroded zone for one pass over a side of `size` pixels.
struct ErosionZone {
  int64_t BlockSize;  // s: block edge, bands advance by s / 2
  int64_t Blocks;     // K: block positions ahead of the front
  int64_t Threshold;  // T: positions up to T are twice as likely
};

ErosionZone ZoneFor(int32_t len, int32_t size) {
  const int64_t depth = len < size ? size / 10 : 0;
  const int64_t s = std::max<int64_t>(depth / 20, 2);
  return {s, depth / s, ((3 * depth) / s) / 4};
}

}  // namespace

std::optional<Region> ErodedEdgeRegion(int32_t XLen, int32_t YLen, int32_t Width, int32_t Height,
                                       int32_t RowMode, int32_t ColMode) {
  RegionPieces pieces(Width, Height);
  auto c = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  const int64_t w = Width, h = Height;

  // Blocks are added from the farthest (k = K) to the nearest (k = 1), so in
  // one band they arrive in x (or y) order and abutting ones merge.
  if (RowMode != 0) {
    const ErosionZone z = ZoneFor(XLen, Width);
    const int64_t s = z.BlockSize;
    for (int64_t y = 0; y < h; y += s / 2) {
      const int32_t top = c(y), bottom = c(y + s);
      if (RowMode == 1)
        pieces.Add({c(w - XLen), top, Width, bottom});
      else
        pieces.Add({0, top, c(XLen), bottom});
      for (int64_t k = z.Blocks; k >= 1; --k) {
        const int32_t p = k <= z.Threshold ? 1 : 0;
        if (Random(static_cast<int32_t>(k)) > p) continue;
        if (RowMode == 1) {
          const int64_t x0 = w - XLen - k * s;
          pieces.Add({c(x0), top, c(x0 + s), bottom});
        } else {
          const int64_t x1 = XLen + k * s;
          pieces.Add({c(x1 - s), top, c(x1), bottom});
        }
      }
    }
  }

  if (ColMode != 0) {
    const ErosionZone z = ZoneFor(YLen, Height);
    const int64_t s = z.BlockSize;
    for (int64_t x = 0; x < w; x += s / 2) {
      const int32_t left = c(x), right = c(x + s);
      if (ColMode == 1)
        pieces.Add({left, c(h - YLen), right, Height});
      else
        pieces.Add({left, 0, right, c(YLen)});
      for (int64_t k = z.Blocks; k >= 1; --k) {
        const int32_t p = k <= z.Threshold ? 1 : 0;
        if (Random(static_cast<int32_t>(k)) > p) continue;
        if (ColMode == 1) {
          const int64_t y0 = h - YLen - k * s;
          pieces.Add({left, c(y0), right, c(y0 + s)});
        } else {
          const int64_t y1 = YLen + k * s;
          pieces.Add({left, c(y1 - s), right, c(y1)});
        }
      }
    }
  }
  return pieces.Build();
}

std::optional<Region> TriangleRegion(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3,
                                     int32_t Y3, int32_t Width, int32_t Height) {
  RegionPieces pieces(Width, Height);
  pieces.AddTriangle(X1, Y1, X2, Y2, X3, Y3);
  return pieces.Build();
}

std::optional<Region> DissolveRegion(int32_t Width, int32_t Height, int32_t Percent) {
  RegionPieces pieces(Width, Height);
  const int64_t d = std::max<int64_t>(std::min(Width, Height) / 50 + Percent / 10, 1);
  auto c = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  // Squares of one column arrive top to bottom and overlap, so the chosen
  // runs of a column merge into tall rectangles as they are added.
  for (int64_t x = 0; x < Width; x += d)
    for (int64_t y = 0; y < Height; y += d)
      if (Random(100) < Percent) pieces.Add({c(x - d), c(y - d), c(x + d), c(y + d)});
  return pieces.Build();
}

}  // namespace orbel
