# Shared by the end-to-end tests of a show of mixed formats (Linux and
# Wine): the four pictures, each one colour (a JPEG blue, a PNG red with a
# transparent top-left corner, a TIFF green, a WebP yellow) on a show of
# grey 128, told apart by two pixels of a screenshot. Source it, define
# showing (prints what the display shows now: mixed_kind of two of its
# pixels), then call follow_screens.

# mixed_pictures DIR WxH CORNER: writes a.jpg, b.png, c.tiff and d.webp of
# that size into DIR, the PNG transparent over CORNER (WxH+X+Y).
mixed_pictures() {
  convert -size "$2" xc:blue -quality 95 "$1/a.jpg"
  convert -size "$2" xc:red -alpha set -region "$3" -alpha transparent "$1/b.png"
  convert -size "$2" xc:lime -compress LZW "$1/c.tiff"
  convert -size "$2" xc:yellow -define webp:lossless=true "$1/d.webp"
}

# mixed_kind CENTRE CORNER: jpg, png, tif or webp when the picture's centre
# and a pixel of its top-left corner (both "R,G,B") show one settled, else
# nothing. The PNG's corner shows the show's grey; the JPEG is compared
# loosely.
mixed_kind() {
  local r g b
  case "$1" in
    255,0,0) [ "$2" = "128,128,128" ] && echo png ;;
    0,255,0) [ "$2" = "0,255,0" ] && echo tif ;;
    255,255,0) [ "$2" = "255,255,0" ] && echo webp ;;
    *)
      IFS=, read -r r g b <<<"$1"
      [ -n "$b" ] && [ "$b" -gt 230 ] && [ "$r" -lt 25 ] && [ "$g" -lt 25 ] && echo jpg ;;
  esac
  return 0
}

# follow_screens SECONDS: the settled screens of the show in order, repeats
# joined, as showing saw them.
follow_screens() {
  local until=$(($(date +%s) + $1)) seen="" now
  while [ "$(date +%s)" -lt "$until" ]; do
    now=$(showing)
    [ -n "$now" ] && [ "$now" != "${seen##* }" ] && seen="$seen $now"
    sleep 0.1
  done
  echo "$seen"
}
