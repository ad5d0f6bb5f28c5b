#!/usr/bin/env bash
# Rebuilds the small picture fixtures of the loading tests with ImageMagick.
# The bitmap variants ImageMagick does not write (RLE4, top-down rows, the
# OS/2 core header) are built byte by byte in the tests instead, and the
# metafiles by make_metafiles.py.
set -euo pipefail
cd "$(dirname "$0")"

# The reference: 7 x 5 pixels in nine colours, so every depth from 4 bits
# up holds it exactly.
convert -size 7x5 xc:white \
  -fill '#ff0000' -draw 'point 0,0' -fill '#00ff00' -draw 'point 1,0' \
  -fill '#0000ff' -draw 'point 2,0' -fill '#ffff00' -draw 'point 3,0' \
  -fill '#00ffff' -draw 'point 4,0' -fill '#ff00ff' -draw 'point 5,0' \
  -fill black -draw 'line 0,2 6,2' -fill '#808080' -draw 'rectangle 2,3 4,4' \
  -fill '#ff0000' -draw 'point 6,4' reference.png

convert reference.png -type truecolor BMP3:rgb24.bmp
convert reference.png -type palette -compress RLE BMP3:rle8.bmp
convert reference.png -type palette BMP3:pal4.bmp
convert reference.png -define bmp:format=bmp4 -type truecoloralpha -alpha on BMP:argb32.bmp
convert reference.png -type truecolor -define bmp:subtype=RGB565 BMP:rgb565.bmp
convert reference.png -type truecolor -define bmp:subtype=RGB555 BMP:rgb555.bmp
convert -size 7x5 pattern:checkerboard -threshold 50% -type bilevel BMP3:mono1.bmp
convert mono1.bmp mono1.png

# JPEG: a smooth gradient (compared loosely), and one stored sideways with
# an Exif orientation of 6 (turn a quarter clockwise to show it upright).
convert -size 40x30 gradient:'#ff0000-#0000ff' -quality 95 gradient.jpg
convert gradient.jpg gradient.png
# More than 16 colours: an 8-bit colour table.
convert gradient.png -type palette -compress none BMP3:pal8.bmp
# ImageMagick writes no Exif block of its own, so one holding only the
# orientation tag goes in right after the start-of-image marker.
convert -size 40x20 gradient:'#ffffff-#000000' -quality 95 stored.jpg
python3 - <<'PY'
import struct
tiff = b'MM\x00\x2a' + struct.pack('>I', 8) + struct.pack('>H', 1) \
    + struct.pack('>HHIHH', 0x0112, 3, 1, 6, 0) + struct.pack('>I', 0)
payload = b'Exif\x00\x00' + tiff
data = open('stored.jpg', 'rb').read()
app1 = b'\xff\xe1' + struct.pack('>H', len(payload) + 2) + payload
open('rotated6.jpg', 'wb').write(data[:2] + app1 + data[2:])
PY
rm stored.jpg
# Large enough to be decoded at half scale when fitted to a small control.
convert -size 400x300 gradient:'#204080-#f0c020' -quality 90 photo400.jpg
# Noise at odd sizes, progressive and CMYK: fitting while decoding must
# match decoding whole and then fitting.
convert -seed 3 -size 203x151 plasma:fractal -interlace JPEG -quality 85 noise_progressive.jpg
convert -seed 4 -size 61x45 plasma:fractal -colorspace CMYK -quality 90 cmyk.jpg

# GIF: a transparent corner; an interlaced one; a frame smaller than its
# logical screen; an animation whose first frame is the one shown.
convert reference.png -transparent '#ffffff' transparent.gif
convert reference.png -interlace GIF interlaced.gif
convert -size 4x3 xc:'#00ff00' -page 10x8+3+2 -background none offset_frame.gif
convert -delay 10 -size 5x5 xc:'#0000ff' xc:'#ff0000' animated.gif

# Icons: 16 x 16 and 32 x 32 entries with alpha; the larger one is shown.
convert -size 32x32 xc:none -fill '#ff0000' -draw 'rectangle 4,4 27,27' \
  -define icon:auto-resize=16,32 two_sizes.ico
# A 256 x 256 entry is stored as PNG.
convert -size 256x256 xc:none -fill '#0000ff' -draw 'circle 128,128 128,40' \
  -define icon:auto-resize=256 png_entry.ico

# Not a picture type of the show.
convert reference.png reference_as.png

python3 make_metafiles.py
