#!/usr/bin/env bash
# Draws the demo saver's pictures with ImageMagick (and the metafile and the
# Exif tag byte by byte with Python). Run it from anywhere; it rewrites the
# pictures beside it. Every picture is drawn here, from shapes, gradients
# and seeded noise, so the set can be remade and changed freely.
#
# The set shows the kinds of file the show reads: JPEG photos (one large
# enough to be shrunk, one stored sideways with an Exif orientation), a GIF
# with transparent parts, a run-length coded bitmap, an icon with an alpha
# channel and a Windows metafile (shown by the Windows build only), plus
# the splash picture and the tile of the background.
set -euo pipefail
cd "$(dirname "$0")"
font=DejaVu-Sans-Bold

# Splash: shown at once when the show starts.
convert -size 640x400 gradient:'#10243c-#02060c' \
  -fill '#f0c040' -draw 'circle 320,150 320,100' \
  -fill '#02060c' -draw 'circle 345,138 345,95' \
  -font "$font" -fill white -pointsize 52 -gravity north -annotate +0+230 'ImageSaver' \
  -font DejaVu-Sans -fill '#9fb4cc' -pointsize 20 -annotate +0+310 'a picture screen saver' \
  -quality 88 splash.jpg

# Background tile: repeated over the whole screen behind every picture.
convert -size 48x48 xc:'#1a1e2a' \
  -fill '#232a3a' -draw 'polygon 0,0 24,0 0,24' -draw 'polygon 24,48 48,24 48,48' \
  -fill '#2c3548' -draw 'circle 36,12 36,9' -draw 'circle 12,36 12,33' \
  -type palette BMP3:tile.bmp

# Evening: sky gradient, sun and two rows of hills.
convert -size 800x600 gradient:'#ffb347-#ff5e62' \
  -fill '#ffe08a' -draw 'circle 520,330 520,260' \
  -fill '#7b2d5e' -draw 'path "M 0,420 Q 200,330 420,410 T 800,380 L 800,600 L 0,600 Z"' \
  -fill '#3a1638' -draw 'path "M 0,500 Q 260,430 520,500 T 800,470 L 800,600 L 0,600 Z"' \
  -quality 85 sunset.jpg

# Lighthouse: an upright 450 x 600 picture stored turned a quarter to the
# left, with an Exif orientation of 6 that turns it back.
convert -size 450x600 gradient:'#7ec8f0-#d8f0ff' \
  -fill '#2f6fa0' -draw 'rectangle 0,470 450,600' \
  -fill '#6b5a48' -draw 'polygon 120,600 150,470 330,470 360,600' \
  -fill white -draw 'polygon 185,470 200,180 250,180 265,470' \
  -fill '#d23a3a' -draw 'polygon 193,330 197,260 253,260 257,330' \
  -fill '#d23a3a' -draw 'polygon 188,440 191,390 259,390 262,440' \
  -fill '#333333' -draw 'rectangle 192,150 258,180' \
  -fill '#ffe066' -draw 'rectangle 204,156 246,176' \
  -fill '#333333' -draw 'polygon 188,150 225,118 262,150' \
  -rotate -90 -quality 85 lighthouse-stored.jpg
python3 - <<'PY'
import struct
tiff = b'MM\x00\x2a' + struct.pack('>I', 8) + struct.pack('>H', 1) \
    + struct.pack('>HHIHH', 0x0112, 3, 1, 6, 0) + struct.pack('>I', 0)
payload = b'Exif\x00\x00' + tiff
data = open('lighthouse-stored.jpg', 'rb').read()
app1 = b'\xff\xe1' + struct.pack('>H', len(payload) + 2) + payload
open('lighthouse.jpg', 'wb').write(data[:2] + app1 + data[2:])
PY
rm lighthouse-stored.jpg

# Star: a GIF whose transparent parts show the saver's background colour.
convert -size 480x360 xc:none \
  -fill '#ffe14d' -stroke '#c89400' -strokewidth 4 \
  -draw 'polygon 240,30 276,140 392,140 298,208 334,318 240,250 146,318 182,208 88,140 204,140' \
  -stroke none -fill '#fff6c0' -draw 'circle 400,60 400,52' -draw 'circle 70,290 70,284' \
  -draw 'circle 420,300 420,295' -draw 'circle 60,70 60,66' \
  star.gif

# Shapes: an 8-bit run-length coded bitmap.
convert -size 400x300 xc:'#203040' \
  -fill '#e84a5f' -draw 'circle 280,110 280,60' \
  -fill '#f5f5f5' -draw 'rectangle 40,40 130,130' \
  -fill '#2ec4b6' -draw 'polygon 60,260 150,160 240,260' \
  -fill '#ff9f1c' -draw 'roundrectangle 270,190 370,270 16,16' \
  -type palette -compress RLE BMP3:shapes.bmp

# Badge: an icon, 128 x 128 with an alpha channel (the largest entry is
# shown), round with a soft edge.
convert -size 128x128 xc:none \
  -fill '#2a9d8f' -draw 'circle 64,64 64,4' \
  -fill '#e9c46a' -draw 'circle 64,64 64,22' \
  -fill '#264653' -draw 'polygon 64,34 73,56 97,56 78,71 85,94 64,80 43,94 50,71 31,56 55,56' \
  -define icon:auto-resize=128,32 badge.ico

# Meadow: a large photo (shrunk to the screen) of hills under a sky, with
# seeded noise for grass.
convert -size 1280x960 gradient:'#4a90d9-#cfe8ff' \
  \( -size 1280x560 -seed 7 plasma:'#3f8f2f-#9fd04f' -blur 0x1 \) -geometry +0+400 -composite \
  -fill '#fafafa' -draw 'ellipse 300,180 120,40 0,360' -draw 'ellipse 380,160 90,45 0,360' \
  -draw 'ellipse 900,120 140,38 0,360' \
  -fill '#f7d03c' -draw 'circle 200,700 200,690' -draw 'circle 640,820 640,811' \
  -draw 'circle 1050,650 1050,641' -draw 'circle 880,880 880,870' \
  -quality 78 meadow.jpg

# Waves: a placeable Windows metafile drawn by GDI when the show plays it.
python3 - <<'PY'
import struct

def rec(function, *words):
    return struct.pack('<IH', 3 + len(words), function) + b''.join(
        struct.pack('<H', w & 0xFFFF) for w in words)

def brush(color):  # META_CREATEBRUSHINDIRECT, solid, COLORREF 0x00BBGGRR
    return rec(0x02FC, 0, color & 0xFFFF, color >> 16, 0)

def polygon(points):  # META_POLYGON
    words = [len(points)]
    for x, y in points:
        words += [x, y]
    return rec(0x0324, *words)

W, H = 640, 400
recs = [rec(0x020B, 0, 0), rec(0x020C, H, W),            # window origin, extent
        rec(0x02FA, 5, 0, 0, 0, 0), rec(0x012D, 0)]       # null pen -> object 0
shades = [0x00A05A1E, 0x00C0782A, 0x00D89640, 0x00ECB45A]  # blues, deep to light
recs += [brush(0x00F0DCC8), rec(0x012D, 1),               # pale sky
         rec(0x041B, H, W, 0, 0), rec(0x01F0, 1)]
import math
for i, shade in enumerate(shades):
    top = 150 + i * 60
    pts = [(x, int(top + 22 * math.sin((x + i * 70) / 60.0))) for x in range(0, W + 1, 20)]
    pts += [(W, H), (0, H)]
    recs += [brush(shade), rec(0x012D, 1), polygon(pts), rec(0x01F0, 1)]
recs += [brush(0x0040C8FF), rec(0x012D, 1),               # the sun
         rec(0x0418, 130, 560, 50, 480), rec(0x01F0, 1)]  # META_ELLIPSE b, r, t, l
recs.append(rec(0x0000))
body = b''.join(recs)
header = struct.pack('<HHHIHIH', 1, 9, 0x0300, (18 + len(body)) // 2, 2,
                     max(len(r) for r in recs) // 2, 0)
inch = 96  # one metafile unit per pixel at 96 per inch
fields = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, W, H, inch, 0)
checksum = 0
for (w,) in struct.iter_unpack('<H', fields):
    checksum ^= w
open('waves.wmf', 'wb').write(fields + struct.pack('<H', checksum) + header + body)
PY

# Background music: a slow arpeggio over a soft pad, 16 seconds, looped by
# the show. sox makes the tones, lame the MP3 our MPEG audio library plays.
tmp=$(mktemp -d)
notes=(A3 C4 E4 A4 F3 A3 C4 F4 C4 E4 G4 C5 G3 B3 D4 G4)
parts=()
for i in "${!notes[@]}"; do
  sox -n -r 44100 -c 1 -b 16 "$tmp/n$i.wav" synth 1.0 pluck "${notes[$i]}" fade 0 1.0 0.6 vol 0.5
  parts+=("$tmp/n$i.wav")
done
sox "${parts[@]}" "$tmp/melody.wav"
sox -n -r 44100 -c 1 -b 16 "$tmp/pad.wav" synth 16 sine A2 sine E3 fade 1 16 2 vol 0.12
sox -m "$tmp/melody.wav" "$tmp/pad.wav" "$tmp/theme.wav" norm -3
lame --quiet -m m -b 48 --tt "Demo theme" "$tmp/theme.wav" theme.mp3
rm -rf "$tmp"
