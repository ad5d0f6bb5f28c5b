#!/usr/bin/env bash
# Installs every Debian package that building and testing need. Idempotent:
# a machine that already has them spends a few seconds here.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3 ccache
  clang libclang-rt-14-dev llvm
  g++-mingw-w64-i686 g++-mingw-w64-i686-posix
  g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg62-turbo-dev libgif-dev libpng-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libtiff-dev libwebp-dev libsdl2-dev libx11-dev
  libgtk-3-dev
  xvfb xdotool x11-utils x11-xserver-utils imagemagick ffmpeg xscreensaver
  lintian man-db file
  xserver-xorg-core xserver-xorg-video-dummy libxrandr-dev
  wine wine64 wine32:i386
  chromium
  libmpg123-dev libsndfile1-dev mpg123 lame sox pulseaudio pulseaudio-utils libpulse0:i386
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386
  nsis zlib1g-dev unzip
)
# The gallery page's browser test runs puppeteer-core from npm under node;
# a node that brings its own npm (as NodeSource's does) is kept.
command -v npm >/dev/null || packages+=(nodejs npm)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
