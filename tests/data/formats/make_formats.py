#!/usr/bin/env python3
"""Writes the PNG, TIFF and WebP fixtures of the format tests (ImageMagick's
convert encodes; this script adds the Exif blocks). Run from this folder.

Every picture is the same 6 x 4 pattern: the pixel at (x, y) is red 40 * x,
green 60 * y, blue 200, so any turn or mirror shows. The pictures with alpha
have column 0 fully transparent, column 1 half (128, binary.tif: opaque)
and the rest opaque. The rotated6 files hold the pattern turned a quarter
anticlockwise and say (Exif orientation 6) that it is to be turned back
clockwise, so they show the plain pattern.
"""
import os
import struct
import subprocess
import zlib

W, H = 6, 4


def pattern(alpha=None):
    rows = []
    for y in range(H):
        for x in range(W):
            rows.append((40 * x, 60 * y, 200, alpha(x) if alpha else 255))
    return rows


def pam(name, pixels, width=W, height=H):
    head = ("P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
            % (width, height)).encode()
    with open(name, "wb") as f:
        f.write(head + bytes(c for p in pixels for c in p))


def turned_anticlockwise(pixels):
    # The stored picture of orientation 6: H x W, its row r is column
    # W - 1 - r of the upright picture read top to bottom.
    out = []
    for r in range(W):
        for c in range(H):
            out.append(pixels[c * W + (W - 1 - r)])
    return out


def convert(src, dst, *options):
    subprocess.run(["convert", src, *options, dst], check=True)


def exif_block(orientation):
    # Little-endian TIFF block, one directory with the orientation tag.
    return b"II*\0" + struct.pack("<IH", 8, 1) + struct.pack("<HHIHH", 0x0112, 3, 1,
                                                               orientation, 0) + b"\0\0\0\0"


def png_with_exif(src, dst, orientation):
    data = open(src, "rb").read()
    payload = exif_block(orientation)
    chunk = struct.pack(">I", len(payload)) + b"eXIf" + payload
    chunk += struct.pack(">I", zlib.crc32(b"eXIf" + payload))
    ihdr_end = 8 + 8 + 13 + 4
    open(dst, "wb").write(data[:ihdr_end] + chunk + data[ihdr_end:])


def webp_with_exif(src, dst, orientation, width, height):
    data = open(src, "rb").read()
    assert data[:4] == b"RIFF" and data[8:12] == b"WEBP" and data[12:16] == b"VP8L", src
    image = data[12:]
    vp8x = b"VP8X" + struct.pack("<I", 10) + bytes([0x08, 0, 0, 0])
    vp8x += (width - 1).to_bytes(3, "little") + (height - 1).to_bytes(3, "little")
    payload = exif_block(orientation)
    exif = b"EXIF" + struct.pack("<I", len(payload)) + payload + (b"\0" if len(payload) & 1 else b"")
    body = b"WEBP" + vp8x + image + exif
    open(dst, "wb").write(b"RIFF" + struct.pack("<I", len(body)) + body)


plain = pattern()
pam("plain.pam", plain)
pam("alpha.pam", pattern(lambda x: 0 if x == 0 else 128 if x == 1 else 255))
pam("binary.pam", pattern(lambda x: 0 if x == 0 else 255))
pam("turned.pam", turned_anticlockwise(plain), H, W)
bare = ["-define", "png:exclude-chunks=date,time,gAMA,cHRM,bKGD,tEXt,zTXt,iTXt,sRGB,pHYs,vpAg"]

convert("plain.pam", "PNG24:rgb.png", "-alpha", "off", *bare)
convert("alpha.pam", "PNG32:alpha.png", *bare)
convert("binary.pam", "PNG8:palette.png", *bare)
convert("plain.pam", "PNG48:deep.png", "-alpha", "off", *bare)
convert("turned.pam", "PNG24:turned.png", "-alpha", "off", *bare)
png_with_exif("turned.png", "rotated6.png", 6)

convert("plain.pam", "TIFF:rgb.tif", "-alpha", "off", "-compress", "None")
convert("plain.pam", "TIFF:lzw.tiff", "-alpha", "off", "-compress", "LZW")
convert("binary.pam", "TIFF:binary.tif", "-compress", "Zip")
convert("turned.pam", "TIFF:rotated6.tif", "-alpha", "off", "-orient", "RightTop", "-compress",
        "None")

lossless = ["-define", "webp:lossless=true", "-define", "webp:exact=true"]
convert("plain.pam", "WEBP:lossless.webp", "-alpha", "off", *lossless)
convert("alpha.pam", "WEBP:alpha.webp", *lossless)
convert("plain.pam", "WEBP:lossy.webp", "-alpha", "off", "-quality", "90")
convert("turned.pam", "WEBP:turned.webp", "-alpha", "off", *lossless)
webp_with_exif("turned.webp", "rotated6.webp", 6, H, W)

for name in ("plain.pam", "alpha.pam", "binary.pam", "turned.pam", "turned.png", "turned.webp"):
    os.remove(name)
