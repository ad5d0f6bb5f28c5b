# What the end-to-end tests of picture choice share (NoRepeat, SubFolders,
# Keys; tests/wine/choosing_test.sh and tests/linux/choosing_test.sh):
# pictures of one plain colour each, named after it, and a follower that
# reads the colour in the middle of the screen to tell which is shown.
# Source it after x_display.sh.
#
#   colour_pictures DIR NAME...   # NAME.bmp, 32 x 24, of the colour NAME
#   follow_colours PID COUNT SECONDS   # prints the next COUNT colour names
#                                      # the screen settles on, in order
#   rounds_ok SIZE NAME...        # true when every SIZE names in a row are
#                                 # all different and no name follows itself

declare -A CHOOSING_RGB=([red]="255,0,0" [green]="0,255,0" [blue]="0,0,255"
  [yellow]="255,255,0" [magenta]="255,0,255" [cyan]="0,255,255")

colour_pictures() {
  local dir="$1" name
  shift
  mkdir -p "$dir"
  for name in "$@"; do
    convert -size 32x24 "xc:rgb(${CHOOSING_RGB[$name]})" "BMP3:$dir/$name.bmp" ||
      return 1
  done
}

# The colour name of the screen's middle pixel, or "" for anything else
# (the background, a transition's mix).
screen_colour_name() {
  local w h rgb name
  read -r w h < <(xdpyinfo 2>/dev/null | awk '/dimensions:/ { split($2, a, "x"); print a[1], a[2] }')
  rgb=$(import -display "$DISPLAY" -window root -crop "1x1+$((w / 2))+$((h / 2))" -depth 8 rgb:- \
    2>/dev/null | od -An -tu1 | tr -s ' ' | sed 's/^ //; s/ $//; s/ /,/g')
  for name in "${!CHOOSING_RGB[@]}"; do
    [ "${CHOOSING_RGB[$name]}" = "$rgb" ] && { echo "$name"; return; }
  done
  echo ""
}

# follow_colours PID COUNT SECONDS: polls the screen until COUNT changes of
# colour are seen (the first colour counts as one); fails (returns 1) when
# PID ends or SECONDS pass first. The names go to stdout, one per line.
follow_colours() {
  local pid="$1" count="$2" deadline=$(($(date +%s) + $3)) seen=0 last="" now
  while [ "$seen" -lt "$count" ]; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    kill -0 "$pid" 2>/dev/null || return 1
    now=$(screen_colour_name)
    if [ -n "$now" ] && [ "$now" != "$last" ]; then
      echo "$now"
      last="$now"
      seen=$((seen + 1))
    fi
    sleep 0.1
  done
}

# wait_for_colour PID NAME SECONDS: true once the screen shows NAME.
wait_for_colour() {
  local pid="$1" want="$2" deadline=$(($(date +%s) + $3))
  while [ "$(date +%s)" -lt "$deadline" ]; do
    kill -0 "$pid" 2>/dev/null || return 1
    [ "$(screen_colour_name)" = "$want" ] && return 0
    sleep 0.1
  done
  return 1
}

rounds_ok() {
  local size="$1" i j
  shift
  local names=("$@")
  for ((i = 1; i < ${#names[@]}; i++)); do
    [ "${names[$i]}" != "${names[$((i - 1))]}" ] || return 1
  done
  for ((i = 0; i + size <= ${#names[@]}; i += size)); do
    [ "$(printf '%s\n' "${names[@]:$i:$size}" | sort -u | wc -l)" -eq "$size" ] || return 1
  done
}
