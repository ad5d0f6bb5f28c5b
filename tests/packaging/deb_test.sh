#!/usr/bin/env bash
# The Debian package end to end: CPack makes it from the build tree (into a
# folder of this test's own), lintian finds no error and no warning in it,
# and unpacked into a throwaway root its files are where the system looks
# for them: the programs with the project's version, libmpegdll.so on
# imagesaver's run path, each man page rendering without a warning, and the
# installed imagesaver running under the real XScreenSaver daemon as the
# tests of tests/linux run it, showing a picture of the installed demo
# saver exactly as the installed orbeltool prepares it.
#
# Usage: deb_test.sh CPACK BUILD_DIR
here=$(dirname "$0")
. "$here/../linux/lib.sh"
cpack=$1 build=$(realpath "$2")
SIZE=800x600
for tool in lintian dpkg-deb man xscreensaver; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh)"
done

# The package, built as `cmake --build build/linux --target package` builds
# it, but into TMP so that a test run leaves the build tree alone.
"$cpack" --config "$build/CPackConfig.cmake" -B "$TMP/pack" >"$TMP/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -n 5 "$TMP/cpack.log" | tr '\n' '|')"
debs=("$TMP"/pack/imagesaver_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no imagesaver_VERSION_amd64.deb: ${debs[*]}"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "imagesaver_${version}_amd64.deb" ] || fail "$(basename "$deb") is not named by its version"
echo "ok   built $(basename "$deb"), $(stat -c %s "$deb") bytes"

# lintian, as root too (it only says it would rather not be).
lintian --fail-on error,warning "$deb" >"$TMP/lintian.log" 2>&1
status=$?
grep -E '^[EW]: ' "$TMP/lintian.log" && fail "lintian reports errors or warnings"
[ $status -eq 0 ] || fail "lintian failed ($status): $(tr '\n' '|' <"$TMP/lintian.log")"
echo "ok   lintian: no error, no warning"

# Dependencies come from the ELF files' own libraries, the private one's too.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0 libgtk-3-0 libmpg123-0 libout123-0; do
  [[ ", $depends," == *", $lib "* ]] || fail "Depends lacks $lib: $depends"
done
echo "ok   Depends from the shared libraries: $depends"

root="$TMP/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
for f in usr/bin/imagesaver usr/bin/imagesaver-settings usr/bin/orbeltool \
  usr/share/xscreensaver/config/imagesaver.xml usr/share/applications/imagesaver-settings.desktop \
  usr/share/imagesaver/Demo/Demo.002 usr/share/imagesaver/Demo/star.gif \
  usr/share/doc/imagesaver/copyright usr/share/doc/imagesaver/changelog.gz; do
  [ -f "$root/$f" ] || fail "the package lacks /$f"
done
for program in imagesaver imagesaver-settings orbeltool; do
  got=$("$root/usr/bin/$program" --version) || fail "$program --version failed"
  [ "$got" = "$program $version" ] || fail "$program --version says '$got', the package $version"
done
echo "ok   every program says version $version"

# libmpegdll.so is loaded by name through imagesaver's run path: one of its
# entries must be the folder the package puts it in.
runpath=$(readelf -d "$root/usr/bin/imagesaver" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
found=""
IFS=: read -r -a entries <<<"$runpath"
for entry in "${entries[@]}"; do
  dir=${entry//\$ORIGIN/$root/usr/bin}
  [ -f "$dir/libmpegdll.so" ] && found=$entry
done
[ -n "$found" ] || fail "no entry of imagesaver's run path '$runpath' holds libmpegdll.so"
echo "ok   libmpegdll.so is on imagesaver's run path ($found)"

for program in imagesaver imagesaver-settings orbeltool; do
  page="$root/usr/share/man/man1/$program.1.gz"
  [ -f "$page" ] || fail "no man page $program(1)"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$TMP/page.txt" 2>"$TMP/page.err" ||
    fail "man -l $program.1.gz failed"
  [ -s "$TMP/page.err" ] && fail "man -l $program.1.gz warns: $(tr '\n' '|' <"$TMP/page.err")"
  grep -q "^NAME" "$TMP/page.txt" && grep -Eq "^ +$program +- " "$TMP/page.txt" ||
    fail "$program(1) renders without its NAME line"
done
echo "ok   man -l renders imagesaver(1), imagesaver-settings(1), orbeltool(1) without a warning"

# The installed programs under XScreenSaver: a saver of the demo's star,
# its picture prepared by the installed orbeltool.
imagesaver="$root/usr/bin/imagesaver"
orbeltool="$root/usr/bin/orbeltool"
. "$here/../linux/xscreensaver_lib.sh"
home="$TMP/home"
star_saver "$home" "$root/usr/share/imagesaver/Demo/star.gif" "$SIZE"
xscreensaver_home "$home"
display_setup "$SIZE"
start_daemon
hack_round 1 "$STAR_HASH"
echo "all ok"
