#!/usr/bin/env python3
"""Writes the damaged and oversized picture files of the fault tests.

Each file is a few hundred bytes at most and declares what it declares:
pictures of 30,000 x 30,000 pixels in every kind the show loads (far past
the bitmap limit, so they must be refused before anything that size is
allocated; WebP, whose sides end at 16,384, at that size), pictures of
8,000 x 8,000 (within the limit) whose data stops at once, and files cut
short or holding garbage. Run from this folder; the JPEG files start from
../pictures/gradient.jpg, ../pictures/photo400.jpg and the fuzzing seed
progressive.jpg, the PNG, TIFF and WebP ones from ../formats.
"""
import struct
import zlib

HUGE = 30000


def bmp(width, height, bits=24, compression=0, pixels=b"\0" * 16):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixels),
                       2835, 2835, 0, 0)
    table = b"\0\0\0\0" * 256 if bits == 8 else b""
    offset = 14 + len(info) + len(table)
    head = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    return head + info + table + pixels


def gif(screen, frame):
    out = b"GIF89a" + struct.pack("<HHBBB", screen[0], screen[1], 0x80, 0, 0)
    out += b"\0\0\0\xff\xff\xff"  # two colours
    out += b"," + struct.pack("<HHHHB", 0, 0, frame[0], frame[1], 0)
    out += b"\x02\x02\x44\x01\x00;"  # a few codes, then the end
    return out


def jpeg_sized(path, width, height):
    data = bytearray(open(path, "rb").read())
    i = 2
    while i < len(data):
        marker = data[i + 1]
        length = struct.unpack(">H", data[i + 2:i + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            data[i + 5:i + 9] = struct.pack(">HH", height, width)
            return bytes(data)
        i += 2 + length
    raise SystemExit("no frame header in " + path)


def ico_dib(width, height):
    dib = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 24, 0, 0, 0, 0, 0, 0) + b"\0" * 16
    entry = struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 24, len(dib), 22)
    return struct.pack("<HHH", 0, 1, 1) + entry + dib


def png(width, height, idat):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", idat) + chunk(b"IEND", b"")


def tiff(width, height):
    # One uncompressed RGB strip that lies past the end of the file.
    entries = [(256, 4, width), (257, 4, height), (258, 3, 8), (259, 3, 1), (262, 3, 2),
               (273, 4, 4096), (277, 3, 3), (278, 4, height), (279, 4, width * height * 3)]
    ifd = struct.pack("<H", len(entries))
    for tag, kind, value in entries:
        ifd += struct.pack("<HHI", tag, kind, 1)
        ifd += struct.pack("<HH", value, 0) if kind == 3 else struct.pack("<I", value)
    return b"II*\0" + struct.pack("<I", 8) + ifd + b"\0\0\0\0"


def webp_lossless(width, height):
    bits = (width - 1) | (height - 1) << 14 | 1 << 28
    vp8l = b"\x2f" + struct.pack("<I", bits) + b"\0" * 8
    body = b"WEBP" + b"VP8L" + struct.pack("<I", len(vp8l)) + vp8l
    return b"RIFF" + struct.pack("<I", len(body)) + body


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


write("huge_30000.bmp", bmp(HUGE, HUGE))
write("huge_30000_rle8.bmp", bmp(HUGE, HUGE, bits=8, compression=1, pixels=b"\0\1"))
write("huge_30000.gif", gif((HUGE, HUGE), (HUGE, HUGE)))
write("huge_30000_frame.gif", gif((1, 1), (HUGE, HUGE)))
write("huge_30000.jpg", jpeg_sized("../pictures/gradient.jpg", HUGE, HUGE))
write("huge_30000_progressive.jpg",
      jpeg_sized("../../../fuzz/corpus/jpeg_decoder_fuzz/progressive.jpg", HUGE, HUGE))
write("huge_30000.ico", ico_dib(HUGE, HUGE))
photo = open("../pictures/photo400.jpg", "rb").read()
write("cut_short.jpg", photo[:len(photo) // 2])
write("garbage.gif", b"GIF89a\x10\x00\x10\x00\xff\xff\xff garbage garbage garbage")
write("header_only.bmp", bmp(8, 6, pixels=b""))
write("empty.jpg", b"")
write("huge_30000.png", png(HUGE, HUGE, zlib.compress(b"\0" * 64)))
write("huge_30000.tif", tiff(HUGE, HUGE))
write("huge_16384.webp", webp_lossless(16384, 16384))
write("big_8000_no_data.png", png(8000, 8000, zlib.compress(b"\0" * 64)))
write("big_8000_no_data.tif", tiff(8000, 8000))
write("big_8000_no_data.webp", webp_lossless(8000, 8000))
for name in ("alpha.png", "lzw.tiff", "lossless.webp"):
    data = open("../formats/" + name, "rb").read()
    write("cut_short." + name.split(".")[1], data[:len(data) // 2])
write("garbage.tif", b"II*\0\x08\0\0\0 garbage garbage garbage")
write("empty.webp", b"")
