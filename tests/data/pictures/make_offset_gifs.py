#!/usr/bin/env python3
"""Writes the GIF files whose first frame lies outside the logical screen.

A few dozen bytes each, they once made the loader grow the picture to cover
the frame's offset (a 97 x 4104 screen with a 4 x 3 frame at 16131, 2050
asked for about 16135 x 4104 pixels). Each must now load at most its
screen's size or be refused:

  far_right.gif    screen 97 x 4104, 4 x 3 frame at left 16131, top 2050
  far_below.gif    screen 100 x 80, 4 x 3 frame at left 0, top 60000
  huge_screen.gif  screen 65535 x 65535, 1 x 1 frame at 0, 0

Usage: make_offset_gifs.py [OUTDIR]   (default: this folder)
"""
import os
import struct
import sys


def lzw_literals(indices, min_code_size=2):
    """Codes of min_code_size + 1 bits, each index a literal: a clear code
    every two literals keeps the decoder's table (and the code width)
    from growing."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    width = min_code_size + 1
    codes = []
    for i, v in enumerate(indices):
        if i % 2 == 0:
            codes.append(clear)
        codes.append(v)
    codes.append(end)
    bits, nbits, out = 0, 0, bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    blocks = bytearray()
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes([min_code_size]) + bytes(blocks) + b"\x00"


def gif(screen_w, screen_h, left, top, w, h):
    palette = bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255])  # 4 colours
    head = b"GIF89a" + struct.pack("<HHBBB", screen_w, screen_h, 0xF1, 0, 0) + palette
    image = b"\x2C" + struct.pack("<HHHHB", left, top, w, h, 0)
    pixels = [(x + y) % 4 for y in range(h) for x in range(w)]
    return head + image + lzw_literals(pixels) + b"\x3B"


FILES = {
    "far_right.gif": (97, 4104, 16131, 2050, 4, 3),
    "far_below.gif": (100, 80, 0, 60000, 4, 3),
    "huge_screen.gif": (65535, 65535, 0, 0, 1, 1),
}

if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, args in FILES.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(gif(*args))
