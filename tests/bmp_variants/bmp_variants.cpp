// The bitmap variants: a few builders (info header, colour table, packed
// rows, run-length streams, icon directory) and the two tables that use
// them. Pictures are small (at most 11 x 4) with odd widths, so every row
// carries padding, and their values come from a fixed-seed generator.
#include "bmp_variants/bmp_variants.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>

namespace orbel::testing {
namespace {

using Bytes = std::vector<uint8_t>;

void Put(Bytes& v, uint64_t x, int bytes) {
  for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

void SetLe(Bytes& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.at(at + i) = static_cast<uint8_t>(x >> (8 * i));
}

// Deterministic values for pixels and junk.
struct Numbers {
  uint32_t state;
  uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state ^ (state >> 15);
  }
};

// A mask of `width` bits from bit `shift` up.
constexpr uint32_t Bits(int width, int shift) {
  return width == 0 ? 0 : width == 32 ? 0xFFFFFFFFu : ((1u << width) - 1) << shift;
}

struct Masks {
  uint32_t R = 0, G = 0, B = 0, A = 0;
};
constexpr Masks k555{Bits(5, 10), Bits(5, 5), Bits(5, 0), 0};
constexpr Masks k888{Bits(8, 16), Bits(8, 8), Bits(8, 0), 0};

// Colour table entry i of every palette picture; blue alone tells the
// entries apart.
Bgr Colour(size_t i) {
  return Bgr{static_cast<uint8_t>(i * 37 + 11), static_cast<uint8_t>(i * 91 + 5),
             static_cast<uint8_t>(255 - i * 53)};
}

// Everything a bitmap's bytes are made of.
struct Layout {
  uint32_t header = 40;  // 12, 16..64 (OS/2), 40, 52, 56, 108, 124
  int32_t width = 0, height = 0;
  bool topDown = false;
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t colorsUsed = 0;
  Masks masks;             // in the header from 52 bytes on
  int masksAfter = 0;      // masks written after the header: 0, 3 or 4
  std::vector<Bgr> table;  // colour table entries written
  size_t gap = 0;          // junk bytes between the table and the rows
  Bytes rows;              // the pixel data as stored
  uint32_t fileSize = 0;   // the file header's size field; 0: the true size
  uint32_t sizeImage = 0;  // 0: the rows' true size
  uint16_t planes = 1;
};

Bytes InfoHeader(const Layout& l) {
  Bytes h;
  Put(h, l.header, 4);
  if (l.header == 12) {
    Put(h, l.width, 2), Put(h, l.height, 2), Put(h, l.planes, 2), Put(h, l.bits, 2);
    return h;
  }
  Put(h, static_cast<uint32_t>(l.width), 4);
  Put(h, static_cast<uint32_t>(l.topDown ? -l.height : l.height), 4);
  Put(h, l.planes, 2), Put(h, l.bits, 2), Put(h, l.compression, 4);
  Put(h, l.sizeImage ? l.sizeImage : l.rows.size(), 4);
  Put(h, 2835, 4), Put(h, 2835, 4), Put(h, l.colorsUsed, 4), Put(h, 0, 4);
  if (l.header == 64) {
    // OS/2 2.x: units, reserved, recording, rendering, two sizes, colour
    // encoding, an identifier of the application: none of them matter.
    Put(h, 0, 2), Put(h, 0, 2), Put(h, 0, 2), Put(h, 0, 2);
    Put(h, 0, 4), Put(h, 0, 4), Put(h, 0, 4), Put(h, 0x4F533221, 4);
  } else if (l.header >= 52) {
    Put(h, l.masks.R, 4), Put(h, l.masks.G, 4), Put(h, l.masks.B, 4);
    if (l.header >= 56) Put(h, l.masks.A, 4);
    if (l.header >= 108) {
      Put(h, 0x73524742, 4);  // "sRGB" colour space; endpoints and gamma unused
      h.resize(108, 0);
    }
  }
  h.resize(l.header, 0);  // OS/2 headers shorter than 40 bytes are cut
  return h;
}

// The DIB and where its rows start in it.
Bytes Dib(const Layout& l, size_t* rowsAt = nullptr) {
  Bytes d = InfoHeader(l);
  const uint32_t masks[] = {l.masks.R, l.masks.G, l.masks.B, l.masks.A};
  for (int i = 0; i < l.masksAfter; ++i) Put(d, masks[i], 4);
  for (Bgr c : l.table) {
    d.insert(d.end(), {c.B, c.G, c.R});
    if (l.header != 12) d.push_back(0x5A);  // the fourth byte is not read
  }
  for (size_t i = 0; i < l.gap; ++i) d.push_back(static_cast<uint8_t>(0xC3 ^ i));
  if (rowsAt) *rowsAt = d.size();
  d.insert(d.end(), l.rows.begin(), l.rows.end());
  return d;
}

Bytes File(const Layout& l) {
  size_t rowsAt = 0;
  const Bytes dib = Dib(l, &rowsAt);
  Bytes f = {'B', 'M'};
  Put(f, l.fileSize ? l.fileSize : 14 + dib.size(), 4);
  Put(f, 0, 4);
  Put(f, 14 + rowsAt, 4);
  f.insert(f.end(), dib.begin(), dib.end());
  return f;
}

// Rows of `bits` per value, packed as stored, padded to four bytes.
Bytes PackRows(int32_t w, int32_t h, int bits, bool topDown,
               const std::function<uint32_t(int32_t, int32_t)>& value) {
  Bytes out;
  for (int32_t r = 0; r < h; ++r) {
    const int32_t y = topDown ? r : h - 1 - r;
    Bytes row;
    if (bits < 8) {
      row.assign((static_cast<size_t>(w) * bits + 7) / 8, 0);
      for (int32_t x = 0; x < w; ++x)
        row[x * bits / 8] |= static_cast<uint8_t>(value(x, y) << (8 - bits - x * bits % 8));
    } else {
      for (int32_t x = 0; x < w; ++x) Put(row, value(x, y), bits / 8);
    }
    row.resize((row.size() + 3) & ~size_t{3}, 0);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

BmpVariant Variant(std::string name, Bytes bytes, Bitmap pixels) {
  BmpVariant v{std::move(name), std::move(bytes), {}};
  v.Expected.Pixels = std::move(pixels);
  return v;
}

// A palette picture: table entries 0..tableEntries-1 written, indexes
// spread over 0..indexes-1.
BmpVariant PalettePicture(const std::string& name, Layout l, size_t tableEntries, uint32_t indexes,
                          int32_t w = 11, int32_t h = 3) {
  l.width = w, l.height = h;
  for (size_t i = 0; i < tableEntries; ++i) l.table.push_back(Colour(i));
  const auto index = [&](int32_t x, int32_t y) {
    return static_cast<uint32_t>(x * 3 + y * 5 + x * y) % indexes;
  };
  l.rows = PackRows(w, h, l.bits, l.topDown, index);
  const uint64_t held =
      std::min<uint64_t>(tableEntries, l.colorsUsed ? l.colorsUsed : uint64_t{1} << l.bits);
  Bitmap expected(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (index(x, y) < held) expected.SetPixel(x, y, Colour(index(x, y)));
  return Variant(name, File(l), std::move(expected));
}

// A 16- or 32-bit picture whose pixels hold values under `used` (the masks
// the reader must apply); other bits are junk. The first pixel is all
// zeros, the second all ones in every channel.
BmpVariant MaskPicture(const std::string& name, Layout l, Masks used, uint32_t seed) {
  l.width = 5, l.height = 3;
  Numbers n{seed};
  Bitmap expected(l.width, l.height);
  std::vector<uint32_t> raw(static_cast<size_t>(l.width) * l.height);
  for (int32_t y = 0; y < l.height; ++y)
    for (int32_t x = 0; x < l.width; ++x) {
      const int k = y * l.width + x;
      uint32_t p = n.Next();
      uint8_t out[3] = {};  // b, g, r
      const uint32_t masks[3] = {used.B, used.G, used.R};
      for (int c = 0; c < 3; ++c) {
        const uint32_t m = masks[c];
        if (!m) continue;
        int shift = 0;
        while (!((m >> shift) & 1)) ++shift;
        const uint64_t max = uint64_t{m >> shift};
        const uint64_t v = k == 0 ? 0 : k == 1 ? max : n.Next() % (max + 1);
        p = (p & ~m) | static_cast<uint32_t>(v << shift);
        out[c] = static_cast<uint8_t>(std::lround(static_cast<double>(v) * 255.0 / max));
      }
      if (l.bits == 16) p &= 0xFFFF;
      raw[k] = p;
      expected.SetPixel(x, y, Bgr{out[0], out[1], out[2]});
    }
  l.rows = PackRows(l.width, l.height, l.bits, l.topDown,
                    [&](int32_t x, int32_t y) { return raw[y * l.width + x]; });
  return Variant(name, File(l), std::move(expected));
}

BmpVariant Rgb24Picture(const std::string& name, Layout l, int32_t w = 5, int32_t h = 3) {
  l.bits = 24, l.width = w, l.height = h;
  Numbers n{static_cast<uint32_t>(w * 31 + h)};
  Bitmap expected(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      expected.SetPixel(x, y,
                        Bgr{static_cast<uint8_t>(n.Next()), static_cast<uint8_t>(n.Next()),
                            static_cast<uint8_t>(n.Next())});
  l.rows = PackRows(w, h, 24, l.topDown, [&](int32_t x, int32_t y) {
    const Bgr c = expected.Pixel(x, y);
    return uint32_t{c.B} | uint32_t{c.G} << 8 | uint32_t{c.R} << 16;
  });
  return Variant(name, File(l), std::move(expected));
}

// A run-length stream and the picture it paints: bottom-up rows, pixels
// past the right edge or above the top row painted nowhere.
class RleStream {
 public:
  RleStream(int32_t w, int32_t h, bool four) : w_(w), h_(h), four_(four), picture_(w, h) {}

  // count pixels of index first (RLE4: first and second in turn).
  RleStream& Run(int count, int first, int second = -1) {
    if (second < 0 || !four_) second = first;
    Put(bytes_, count, 1);
    Put(bytes_, four_ ? first << 4 | second : first, 1);
    for (int i = 0; i < count; ++i) Paint(i % 2 ? second : first);
    return *this;
  }
  RleStream& Literal(const std::vector<int>& indexes) {
    const size_t n = indexes.size();
    bytes_.insert(bytes_.end(), {0, static_cast<uint8_t>(n)});
    Bytes data(four_ ? (n + 1) / 2 : n, 0);
    for (size_t i = 0; i < n; ++i) {
      if (four_)
        data[i / 2] |= static_cast<uint8_t>(indexes[i] << (i % 2 ? 0 : 4));
      else
        data[i] = static_cast<uint8_t>(indexes[i]);
      Paint(indexes[i]);
    }
    if (data.size() % 2) data.push_back(0);
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
  }
  RleStream& EndOfLine() {
    bytes_.insert(bytes_.end(), {0, 0});
    x_ = 0, ++row_;
    return *this;
  }
  RleStream& Move(int dx, int dy) {
    bytes_.insert(bytes_.end(), {0, 2, static_cast<uint8_t>(dx), static_cast<uint8_t>(dy)});
    x_ += dx, row_ += dy;
    return *this;
  }
  RleStream& End() {
    bytes_.insert(bytes_.end(), {0, 1});
    done_ = true;
    return *this;
  }
  // Bytes the reader must never reach.
  RleStream& Junk(size_t n) {
    for (size_t i = 0; i < n; ++i) bytes_.push_back(static_cast<uint8_t>(0x37 * i + 3));
    return *this;
  }

  BmpVariant Make(const std::string& name, uint32_t header = 40) const {
    Layout l;
    l.header = header;
    l.width = w_, l.height = h_;
    l.bits = four_ ? 4 : 8;
    l.compression = four_ ? 2 : 1;
    for (size_t i = 0; i < (size_t{1} << l.bits); ++i) l.table.push_back(Colour(i));
    l.rows = bytes_;
    return Variant(name, File(l), picture_);
  }

 private:
  void Paint(int index) {
    if (!done_ && x_ < w_ && row_ < h_) picture_.SetPixel(x_, h_ - 1 - row_, Colour(index));
    ++x_;
  }
  int32_t w_, h_;
  bool four_;
  Bitmap picture_;
  Bytes bytes_;
  int64_t x_ = 0, row_ = 0;
  bool done_ = false;
};

// An icon file of one bitmap image.
Bytes IconFile(const Bytes& dib, uint8_t w, uint8_t h) {
  Bytes f;
  Put(f, 0, 2), Put(f, 1, 2), Put(f, 1, 2);
  f.insert(f.end(), {w, h, 0, 0});
  Put(f, 1, 2), Put(f, 32, 2), Put(f, dib.size(), 4), Put(f, 22, 4);
  f.insert(f.end(), dib.begin(), dib.end());
  return f;
}

// An icon image of `bits` with an AND mask that hides the pixels where
// (x + 2y) % 3 == 0; 32-bit images with alpha use the alpha instead.
BmpVariant IconPicture(const std::string& name, Layout l, bool withAlpha = false) {
  const int32_t w = 5, h = 3;
  l.width = w, l.height = 2 * h;
  Numbers n{static_cast<uint32_t>(l.bits) * 7 + l.header};
  Bitmap pixels(w, h);
  std::vector<uint8_t> mask(static_cast<size_t>(w) * h, 255);
  std::vector<uint32_t> raw(static_cast<size_t>(w) * h);
  if (l.bits <= 8)
    for (size_t i = 0; i < (size_t{1} << l.bits); ++i) l.table.push_back(Colour(i));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const size_t k = static_cast<size_t>(y) * w + x;
      if (l.bits <= 8) {
        raw[k] = (x + 3 * y) % (1u << l.bits);
        pixels.SetPixel(x, y, Colour(raw[k]));
      } else if (l.bits == 16) {  // 5-6-5
        const uint32_t r = n.Next() % 32, g = n.Next() % 64, b = n.Next() % 32;
        raw[k] = r << 11 | g << 5 | b;
        const auto s = [](uint32_t v, int max) {
          return static_cast<uint8_t>(std::lround(v * 255.0 / max));
        };
        pixels.SetPixel(x, y, Bgr{s(b, 31), s(g, 63), s(r, 31)});
      } else {
        const Bgr c{static_cast<uint8_t>(n.Next()), static_cast<uint8_t>(n.Next()),
                    static_cast<uint8_t>(n.Next())};
        const uint8_t a = withAlpha ? static_cast<uint8_t>(k * 17) : 0;
        raw[k] = uint32_t{c.B} | uint32_t{c.G} << 8 | uint32_t{c.R} << 16 |
                 (l.bits == 32 ? uint32_t{a} << 24 : 0);
        pixels.SetPixel(x, y, c);
        if (withAlpha) mask[k] = a;
      }
      if (!withAlpha && (x + 2 * y) % 3 == 0) mask[k] = 0;
    }
  l.rows = PackRows(w, h, l.bits, l.topDown, [&](int32_t x, int32_t y) { return raw[y * w + x]; });
  const Bytes andRows = PackRows(
      w, h, 1, l.topDown, [&](int32_t x, int32_t y) { return (x + 2 * y) % 3 == 0 ? 1u : 0u; });
  l.rows.insert(l.rows.end(), andRows.begin(), andRows.end());
  BmpVariant v = Variant(name, IconFile(Dib(l), w, h), std::move(pixels));
  v.Expected.Mask = std::move(mask);
  return v;
}

Layout Header(uint32_t size, uint16_t bits, uint32_t compression = 0) {
  Layout l;
  l.header = size, l.bits = bits, l.compression = compression;
  return l;
}

Layout Bitfields(uint32_t header, uint16_t bits, Masks m, uint32_t compression = 3) {
  Layout l = Header(header, bits, compression);
  l.masks = m;
  if (header < 52) l.masksAfter = compression == 6 ? 4 : 3;
  return l;
}

}  // namespace

std::vector<BmpVariant> ReadableBmpVariants() {
  std::vector<BmpVariant> v;
  const auto add = [&](BmpVariant x) { v.push_back(std::move(x)); };

  // Colour tables of every depth under every header, and top-down rows.
  for (const uint16_t bits : {1, 2, 4, 8}) {
    const uint32_t full = 1u << bits;
    for (const uint32_t header : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u}) {
      const std::string stem = "pal" + std::to_string(bits) + "_h" + std::to_string(header);
      add(PalettePicture(stem + ".bmp", Header(header, bits), full, full));
      if (header == 40 || header == 124) {
        Layout l = Header(header, bits);
        l.topDown = true;
        add(PalettePicture(stem + "_topdown.bmp", l, full, full));
      }
    }
  }
  // Colour tables shorter and longer than the depth's, and cut short by the
  // pixel offset; indexes past what the file holds are black.
  const auto used = [](uint32_t header, uint16_t bits, uint32_t colorsUsed) {
    Layout l = Header(header, bits);
    l.colorsUsed = colorsUsed;
    return l;
  };
  add(PalettePicture("pal8_short_table.bmp", used(40, 8, 20), 20, 20));
  add(PalettePicture("pal1_one_entry.bmp", used(40, 1, 1), 1, 2));
  add(PalettePicture("pal4_index_past_table.bmp", used(40, 4, 5), 5, 16));
  add(PalettePicture("pal8_long_table.bmp", used(40, 8, 300), 300, 256));
  add(PalettePicture("pal4_long_table.bmp", used(40, 4, 20), 20, 16));
  add(PalettePicture("pal2_table_count_lies.bmp", used(40, 2, 0xFFFFFFFFu), 4, 4));
  add(PalettePicture("pal8_core_table_cut_by_offset.bmp", Header(12, 8), 100, 256));
  add(PalettePicture("pal4_table_cut_by_offset.bmp", Header(40, 4), 6, 16));
  {
    Layout l = Header(40, 8);
    l.gap = 37;
    add(PalettePicture("pal8_gap_before_rows.bmp", l, 256, 256));
  }
  add(PalettePicture("pal8_width1.bmp", Header(40, 8), 256, 256, 1, 4));
  add(PalettePicture("pal1_width32.bmp", Header(40, 1), 2, 2, 32, 2));

  // 16 bits: the plain 5-5-5 layout, masks of every width, masks in every
  // header, and masks a plain header ignores.
  add(MaskPicture("rgb16_plain.bmp", Header(40, 16), k555, 1));
  {
    Layout l = Header(40, 16);
    l.topDown = true;
    add(MaskPicture("rgb16_plain_topdown.bmp", l, k555, 2));
  }
  {
    Layout l = Header(124, 16);
    l.masks = {Bits(4, 0), Bits(4, 4), Bits(4, 8), 0};  // not used: no bit fields
    add(MaskPicture("rgb16_h124_masks_unused.bmp", l, k555, 3));
  }
  const struct {
    const char* name;
    Masks masks;
  } masks16[] = {
      {"555", k555},
      {"565", {Bits(5, 11), Bits(6, 5), Bits(5, 0), 0}},
      {"231", {Bits(2, 4), Bits(3, 1), Bits(1, 0), 0}},
      {"3103", {Bits(3, 13), Bits(10, 3), Bits(3, 0), 0}},
      {"4444", {Bits(4, 8), Bits(4, 4), Bits(4, 0), Bits(4, 12)}},
      {"1924", {Bits(1, 15), Bits(9, 6), Bits(2, 4), Bits(4, 0)}},
      {"880", {Bits(8, 8), Bits(8, 0), 0, 0}},
      {"bgr555", {Bits(5, 0), Bits(5, 5), Bits(5, 10), 0}},
      {"16", {Bits(16, 0), 0, 0, 0}},
  };
  uint32_t seed = 10;
  for (const auto& m : masks16)
    add(MaskPicture(std::string("rgb16_") + m.name + ".bmp", Bitfields(40, 16, m.masks), m.masks,
                    seed++));
  for (const uint32_t header : {52u, 56u, 108u, 124u})
    add(MaskPicture("rgb16_565_h" + std::to_string(header) + ".bmp",
                    Bitfields(header, 16, masks16[1].masks), masks16[1].masks, seed++));
  add(MaskPicture("rgb16_4444_alpha_bitfields.bmp", Bitfields(40, 16, masks16[4].masks, 6),
                  masks16[4].masks, seed++));

  // 32 bits: the plain layout (its fourth byte is junk), masks of every
  // width up to a 32-bit channel, in every header.
  for (const uint32_t header : {40u, 108u, 124u})
    add(MaskPicture("rgb32_plain_h" + std::to_string(header) + ".bmp", Header(header, 32), k888,
                    seed++));
  {
    Layout l = Header(40, 32);
    l.topDown = true;
    add(MaskPicture("rgb32_plain_topdown.bmp", l, k888, seed++));
  }
  const struct {
    const char* name;
    Masks masks;
  } masks32[] = {
      {"888", k888},
      {"xbgr", {Bits(8, 0), Bits(8, 8), Bits(8, 16), 0}},
      {"1010102", {Bits(10, 20), Bits(10, 10), Bits(10, 0), Bits(2, 30)}},
      {"111110", {Bits(11, 21), Bits(11, 10), Bits(10, 0), 0}},
      {"7187", {Bits(7, 16), Bits(1, 15), Bits(8, 7), Bits(7, 0)}},
      {"16_8_8", {Bits(16, 16), Bits(8, 8), Bits(8, 0), 0}},
      {"111", {Bits(1, 31), Bits(1, 7), Bits(1, 0), 0}},
      {"24_4_4", {Bits(24, 8), Bits(4, 4), Bits(4, 0), 0}},
      {"32", {0, Bits(32, 0), 0, 0}},
  };
  for (const auto& m : masks32)
    add(MaskPicture(std::string("rgb32_") + m.name + ".bmp", Bitfields(40, 32, m.masks), m.masks,
                    seed++));
  for (const uint32_t header : {52u, 56u, 108u, 124u})
    add(MaskPicture("rgb32_1010102_h" + std::to_string(header) + ".bmp",
                    Bitfields(header, 32, masks32[2].masks), masks32[2].masks, seed++));
  add(MaskPicture("rgb32_8888_alpha_bitfields.bmp",
                  Bitfields(40, 32, {Bits(8, 16), Bits(8, 8), Bits(8, 0), Bits(8, 24)}, 6), k888,
                  seed++));

  // 24 bits in every header, every row padding, with a colour table it
  // does not use and with a gap before the rows.
  for (const uint32_t header : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u})
    add(Rgb24Picture("rgb24_h" + std::to_string(header) + ".bmp", Header(header, 24)));
  {
    Layout l = Header(40, 24);
    l.topDown = true;
    add(Rgb24Picture("rgb24_topdown.bmp", l));
  }
  for (const int32_t w : {1, 2, 3, 4})
    add(Rgb24Picture("rgb24_width" + std::to_string(w) + ".bmp", Header(40, 24), w, 2));
  {
    Layout l = used(40, 24, 2);
    l.table = {Colour(1), Colour(2)};
    add(Rgb24Picture("rgb24_unused_table.bmp", l));
    l = Header(124, 24);
    l.gap = 1001;  // a colour profile, say, between the header and the rows
    add(Rgb24Picture("rgb24_h124_gap.bmp", l));
  }
  // Fields that say nothing about the rows, wrong.
  {
    Layout l = Header(40, 24);
    l.fileSize = 1;
    add(Rgb24Picture("rgb24_file_size_lies.bmp", l));
    l = Header(40, 24);
    l.sizeImage = 0xFFFFFFF0u;
    add(Rgb24Picture("rgb24_image_size_lies.bmp", l));
    l = Header(40, 24);
    l.planes = 3;
    add(Rgb24Picture("rgb24_planes3.bmp", l));
  }

  // Run-length streams: runs, literals of odd and even length, moves, ends
  // of line and of the picture before the last pixel, in every header.
  for (const bool four : {false, true}) {
    const std::string p = four ? "rle4_" : "rle8_";
    const int hi = four ? 15 : 255;
    const auto full = [&] {
      RleStream s(11, 4, four);
      s.Run(5, 1, 2).Literal({3, 4, 5, 6, 7, 8}).EndOfLine();
      s.Literal({hi, 0, 9}).Run(8, 10, 11).EndOfLine();
      s.Run(11, 12).EndOfLine();
      s.Run(4, 13, 14).Run(7, hi, 1).EndOfLine();
      return s;
    };
    RleStream s = full();
    add(s.End().Make(p + "runs.bmp"));
    add(full().End().Make(p + "runs_h64.bmp", 64));
    add(full().End().Make(p + "runs_h124.bmp", 124));
    add(full().Make(p + "no_end_marker.bmp"));
    RleStream moves(11, 4, four);
    moves.Run(2, 1).Move(3, 1).Run(3, 2).EndOfLine().Move(5, 0).Literal({4, 5, 6}).Move(0, 1);
    add(moves.End().Make(p + "moves.bmp"));
    RleStream early(11, 4, four);
    early.Run(4, 3).EndOfLine().Literal({1, 2, 3}).EndOfLine().Run(2, 5).End();
    add(early.Make(p + "early_ends.bmp"));
    // Damage that leaves a defined picture: runs past the right edge,
    // moves past the edge and the top, rows past the top.
    RleStream past(5, 3, four);
    past.Run(9, 1, 2).EndOfLine().Literal({3, 4, 5, 6, 7, 8, 9}).EndOfLine().Run(3, 4);
    past.Move(4, 0).Run(2, 6).EndOfLine().Junk(6);
    add(past.Make(p + "runs_past_the_row.bmp"));
    RleStream top(5, 3, four);
    top.Run(5, 7).EndOfLine().Run(2, 8).Move(1, 200).Junk(8);
    add(top.Make(p + "move_past_the_top.bmp"));
    RleStream rows(5, 2, four);
    rows.Run(5, 2).EndOfLine().Run(5, 3).EndOfLine().Run(5, 4).EndOfLine().Junk(3);
    add(rows.Make(p + "rows_past_the_top.bmp"));
  }

  // The bitmap images of icons, with their AND masks or their alpha.
  for (const uint16_t bits : {1, 2, 4, 8, 24, 32})
    add(IconPicture("icon_" + std::to_string(bits) + ".ico", Header(40, bits)));
  add(IconPicture("icon_565.ico", Bitfields(40, 16, masks16[1].masks)));
  add(IconPicture("icon_alpha32.ico", Header(40, 32), true));
  {
    Layout l = Bitfields(124, 32, {Bits(8, 16), Bits(8, 8), Bits(8, 0), Bits(8, 24)});
    add(IconPicture("icon_alpha32_h124.ico", l, true));
  }
  for (BmpVariant& x : v)
    if (!x.Expected.Mask.empty() && std::all_of(x.Expected.Mask.begin(), x.Expected.Mask.end(),
                                                [](uint8_t m) { return m == 255; }))
      x.Expected.Mask.clear();
  return v;
}

std::vector<BmpVariant> MalformedBmpVariants() {
  std::vector<BmpVariant> v;
  const auto bad = [&](const std::string& name, Bytes bytes) {
    v.push_back({"bad_" + name, std::move(bytes), {}});
  };
  const auto rgb24 = [](Layout l) {
    l.bits = 24;
    if (!l.width) l.width = 2, l.height = 2;
    return l;
  };
  const auto rows24 = [](int32_t w, int32_t h) {
    return PackRows(w, h, 24, false, [](int32_t, int32_t) { return 0x102030u; });
  };
  Layout ok = rgb24(Header(40, 24));
  ok.rows = rows24(2, 2);
  const Bytes good = File(ok);
  const auto with = [&](size_t at, uint32_t value) {
    Bytes b = good;
    SetLe(b, at, value);
    return b;
  };

  bad("empty.bmp", {});
  bad("signature_only.bmp", {'B', 'M'});
  bad("no_signature.bmp", [&] {
    Bytes b = good;
    b[0] = 'X';
    return b;
  }());
  for (const uint32_t size : {0u, 8u, 13u, 5000u})
    bad("header_size_" + std::to_string(size) + ".bmp", with(14, size));
  bad("header_cut.bmp", Bytes(good.begin(), good.begin() + 14 + 30));
  bad("width_0.bmp", with(18, 0));
  bad("width_negative.bmp", with(18, static_cast<uint32_t>(-2)));
  bad("height_0.bmp", with(22, 0));
  bad("height_most_negative.bmp", with(22, 0x80000000u));
  bad("over_the_size_limit.bmp", [&] {
    Bytes b = with(18, 1u << 20);
    SetLe(b, 22, 1u << 20);
    return b;
  }());
  bad("absurd_size_few_bytes.bmp", [&] {
    Bytes b = with(18, 9000);
    SetLe(b, 22, 9000);
    return b;
  }());
  bad("rows_cut.bmp", Bytes(good.begin(), good.end() - 1));
  {
    Layout l = Header(40, 4);
    l.width = 9, l.height = 3;
    l.table.assign(16, Colour(3));
    l.rows = PackRows(9, 3, 4, false, [](int32_t x, int32_t) { return x % 16u; });
    l.rows.resize(l.rows.size() - 4);
    bad("pal4_rows_cut.bmp", File(l));
  }
  for (const uint16_t bits : {0, 3, 64}) {
    Layout l = rgb24({});
    l.bits = bits;
    l.rows = rows24(4, 2);
    bad("depth_" + std::to_string(bits) + ".bmp", File(l));
  }
  const auto compressed = [&](uint32_t header, uint16_t bits, uint32_t compression,
                              const std::string& name) {
    Layout l = Header(header, bits, compression);
    l.width = 2, l.height = 2;
    l.rows = rows24(4, 2);
    bad(name, File(l));
  };
  compressed(40, 0, 4, "embedded_jpeg.bmp");
  compressed(124, 0, 5, "embedded_png.bmp");
  compressed(40, 24, 4, "jpeg_at_24_bits.bmp");
  compressed(64, 1, 3, "os2_huffman.bmp");
  compressed(64, 24, 4, "os2_rle24.bmp");
  compressed(40, 8, 3, "bitfields_at_8_bits.bmp");
  compressed(40, 24, 3, "bitfields_at_24_bits.bmp");
  compressed(40, 24, 1, "rle8_at_24_bits.bmp");
  compressed(40, 8, 2, "rle4_at_8_bits.bmp");
  compressed(40, 8, 9, "compression_9.bmp");
  compressed(64, 16, 6, "os2_alpha_bitfields.bmp");
  {
    Layout l = Bitfields(40, 16, {0x0F0F, 0x00F0, 0, 0});
    l.width = 2, l.height = 1;
    l.rows = Bytes(4, 0);
    bad("mask_in_two_runs.bmp", File(l));
    Layout cut = Bitfields(40, 32, k888);
    cut.width = 1, cut.height = 1;
    Bytes b = File(cut);
    b.resize(14 + 40 + 4);
    SetLe(b, 10, static_cast<uint32_t>(b.size()));
    bad("masks_cut.bmp", b);
  }
  bad("pixel_offset_past_the_end.bmp", with(10, static_cast<uint32_t>(good.size() + 1)));
  bad("pixel_offset_in_the_header.bmp", with(10, 30));
  bad("pixel_offset_0.bmp", with(10, 0));
  {
    RleStream s(5, 3, false);
    s.Run(5, 1).EndOfLine().Run(5, 2);
    Bytes b = s.Make("").Bytes;
    bad("rle8_stream_cut.bmp", b);
    RleStream lit(5, 3, true);
    lit.Literal({1, 2, 3, 4, 5});
    b = lit.Make("").Bytes;
    b.resize(b.size() - 2);
    bad("rle4_literal_cut.bmp", b);
    RleStream move(5, 3, false);
    move.Run(1, 1);
    b = move.Make("").Bytes;
    b.insert(b.end(), {0, 2, 1});
    bad("rle8_move_cut.bmp", b);
    RleStream topDown(5, 3, false);
    topDown.Run(5, 1).End();
    b = topDown.Make("").Bytes;
    SetLe(b, 22, static_cast<uint32_t>(-3));
    bad("rle8_top_down.bmp", b);
  }
  // Icons: an image the reader refuses, and images cut short.
  {
    Layout l = Header(40, 8, 1);
    l.width = 2, l.height = 4;
    l.table.assign(256, Colour(1));
    l.rows = {2, 1, 0, 0, 2, 1, 0, 1};
    bad("icon_rle8.ico", IconFile(Dib(l), 2, 2));
    Layout m = Header(40, 24);
    m.width = 3, m.height = 4;
    m.rows = rows24(3, 2);  // the AND rows are missing
    bad("icon_mask_missing.ico", IconFile(Dib(m), 3, 2));
    Layout t = Header(40, 4);
    t.width = 2, t.height = 2;
    t.colorsUsed = 0x10000000;
    t.table.assign(16, Colour(2));
    t.rows = Bytes(8, 0);
    bad("icon_table_past_the_end.ico", IconFile(Dib(t), 2, 1));
    const Masks twoRuns{Bits(8, 16), Bits(8, 8), Bits(8, 0), 0x0F0F0000};
    bad("icon_alpha_mask_in_two_runs.ico",
        IconPicture("", Bitfields(124, 32, twoRuns), true).Bytes);
  }
  return v;
}

}  // namespace orbel::testing
