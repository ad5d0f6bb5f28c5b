#!/usr/bin/env python3
"""Writes the metafile fixtures byte by byte: the same 48 x 24 pixel picture
as a placeable Windows metafile (in twips), a plain one (in pixels) and an
enhanced metafile. Each shows a red square at (4, 4) and a blue one at
(28, 4), 17 pixels a side, drawn with no outline; the rest of the picture is
left unpainted, so it shows the colour it is flattened onto."""
import struct

RED, BLUE = 0x000000FF, 0x00FF0000  # COLORREF: 0x00BBGGRR


def wmf_records(scale):
    """Records of a Windows metafile; coordinates are pixels times scale."""
    recs = []

    def rec(function, *words):
        recs.append(struct.pack('<IH', 3 + len(words), function)
                    + b''.join(struct.pack('<H', w & 0xFFFF) for w in words))

    def rect(l, t, r, b):
        rec(0x041B, b * scale, r * scale, t * scale, l * scale)  # META_RECTANGLE

    rec(0x020B, 0, 0)                     # META_SETWINDOWORG y, x
    rec(0x020C, 24 * scale, 48 * scale)   # META_SETWINDOWEXT y, x
    rec(0x02FA, 5, 0, 0, 0, 0)            # META_CREATEPENINDIRECT PS_NULL -> object 0
    rec(0x012D, 0)                        # META_SELECTOBJECT
    rec(0x02FC, 0, RED & 0xFFFF, RED >> 16, 0)   # META_CREATEBRUSHINDIRECT solid -> 1
    rec(0x012D, 1)
    rect(4, 4, 21, 21)
    rec(0x01F0, 1)                        # META_DELETEOBJECT
    rec(0x02FC, 0, BLUE & 0xFFFF, BLUE >> 16, 0)  # -> 1 again
    rec(0x012D, 1)
    rect(28, 4, 45, 21)
    rec(0x0000)                           # end of file
    return recs


def wmf(scale):
    recs = wmf_records(scale)
    body = b''.join(recs)
    words = (18 + len(body)) // 2
    largest = max(len(r) for r in recs) // 2
    header = struct.pack('<HHHIHIH', 1, 9, 0x0300, words, 2, largest, 0)
    return header + body


def placeable(inch, data):
    fields = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 48 * inch // 96, 24 * inch // 96, inch, 0)
    checksum = 0
    for (w,) in struct.iter_unpack('<H', fields):
        checksum ^= w
    return fields + struct.pack('<H', checksum) + data


def emf():
    recs = []

    def rec(kind, payload):
        recs.append(struct.pack('<II', kind, 8 + len(payload)) + payload)

    def rect(l, t, r, b):
        rec(43, struct.pack('<iiii', l, t, r, b))  # EMR_RECTANGLE

    rec(37, struct.pack('<I', 0x80000008))              # EMR_SELECTOBJECT stock NULL_PEN
    rec(39, struct.pack('<IIII', 1, 0, RED, 0))         # EMR_CREATEBRUSHINDIRECT -> 1
    rec(37, struct.pack('<I', 1))
    rect(4, 4, 21, 21)
    rec(37, struct.pack('<I', 0x80000000))              # stock WHITE_BRUSH, so 1 can go
    rec(40, struct.pack('<I', 1))                       # EMR_DELETEOBJECT
    rec(39, struct.pack('<IIII', 1, 0, BLUE, 0))
    rec(37, struct.pack('<I', 1))
    rect(28, 4, 45, 21)
    rec(14, struct.pack('<III', 0, 16, 20))             # EMR_EOF
    body = b''.join(recs)
    size = 88 + len(body)
    # Bounds in pixels; the frame in hundredths of a millimetre (48 x 24
    # pixels at 96 per inch); a reference device of 960 pixels on 254 mm,
    # which is 96 per inch too.
    header = struct.pack('<II4i4iIIIIHHIIIiiii', 1, 88, 4, 4, 44, 20, 0, 0, 1270, 635,
                         0x464D4520, 0x10000, size, len(recs) + 1, 2, 0, 0, 0, 0,
                         960, 480, 254, 127)
    return header + body


open('placeable.wmf', 'wb').write(placeable(1440, wmf(15)))
open('plain.wmf', 'wb').write(wmf(1))
open('picture.emf', 'wb').write(emf())
