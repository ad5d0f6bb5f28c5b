#!/usr/bin/env python3
"""Keeps the layers of src/ pointing one way.

Every quoted include of a file under src/ must name a file of its own layer
or of a layer below it:

    app > saver, music, dialog > pictureshow > settings > hosts > components
        > platform seams (platform/*.h) > codecs > raster > base

Platform code: platform/*.h are the seams, which may use codecs and below.
platform/<system>/ implements them on one system (win32, posix, sdl,
headless) and may use codecs and below, the seams and its own folder.
hosts/<system>/ holds the windows that host graphic controls on one system.

System folders (<layer>/<system>/) are reached only from folders of the
same system (within the ranks: app/win32/ may use hosts/win32/ and
platform/win32/, never the other way round), with one rule for the system
without a screen: every front end in app/ may run on it (the headless pump
and host window), as the Linux program, which has no pump of its own, does.

System headers: <windows.h> (and the other Windows SDK headers) appear only
under platform/win32/ and app/win32/; SDL headers only under platform/sdl/
and app/sdl/, and so are the X11 headers that front end uses beside SDL;
GTK headers only under platform/gtk/ and app/gtk/.

mpegaudio/ (our MPEG audio library, beside src/) sits just above base: it
may use base/ and itself, music/ may use its contract header, and its
Windows half lives in mpegaudio/win32/ (posix/ the Linux half).

Usage: check_layers.py [SRC_DIR]     exits 1 and lists every violation
       check_layers.py --self-test   plants violations and checks they are found
"""
import os
import re
import sys

RANKS = {
    "base": 0, "mpegaudio": 0.5, "raster": 1, "codecs": 2, "platform": 3, "components": 4,
    "hosts": 4.5, "settings": 5, "pictureshow": 6, "saver": 7, "music": 7, "dialog": 7,
    "app": 8,
}
SYSTEMS = {"win32", "posix", "sdl", "headless", "gtk"}
WINDOWS_HEADERS = re.compile(
    r"^(windows|winbase|wingdi|winuser|wincodec|mmsystem|mmreg|msacm|commctrl|"
    r"shellapi|shlobj|objbase|ole2|initguid|winreg|scrnsave|dsound)\.h$", re.I)
SDL_HEADER = re.compile(r"^SDL2?(/|_|\.h)", re.I)
X11_HEADER = re.compile(r"^X11/")
# GTK 3 and the libraries it brings (GDK, GLib, Pango, cairo).
GTK_HEADER = re.compile(r"^(gtk|gdk|glib|gio|pango|cairo)[-/.]", re.I)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def zone(path):
    """(layer, system) of a path relative to src/."""
    parts = path.split("/")
    layer = parts[0]
    system = parts[1] if len(parts) > 2 and parts[1] in SYSTEMS else None
    return layer, system


def allowed(src, dst):
    """Why src may not include dst, or None when it may."""
    sl, ss = zone(src)
    dl, ds = zone(dst)
    if dl not in RANKS:
        return None  # not one of ours (a test or tool header)
    if ds is not None and ss != ds and not (ds == "headless" and sl == "app"):
        return f"reaches into {dl}/{ds}/ from outside it"
    if sl == "platform" and RANKS[dl] > RANKS["platform"]:
        return f"platform code may not use {dl}/"
    if RANKS[dl] > RANKS[sl]:
        return f"{sl}/ is below {dl}/"
    if (sl == dl and ss is None and sl not in ("platform", "app") and src.count("/") > 1
            and dst.count("/") == 1):
        return f"a part of {sl}/ includes what is built from it"
    return None


def system_header_ok(src, header):
    layer, system = zone(src)
    if WINDOWS_HEADERS.match(os.path.basename(header)) and "/" not in header:
        return system == "win32"
    if SDL_HEADER.match(header) or X11_HEADER.match(header):
        return layer in ("platform", "app") and system == "sdl"
    if GTK_HEADER.match(header):
        return system == "gtk" and layer in ("platform", "app")
    return True


def check(files):
    """files: {path relative to src/: text}. Returns a list of violations."""
    problems = []
    for path in sorted(files):
        if zone(path)[0] not in RANKS:
            continue
        for kind, name in INCLUDE.findall(files[path]):
            if kind == "<":
                if not system_header_ok(path, name):
                    problems.append(f"{path}: <{name}> belongs in its platform folder")
                continue
            why = allowed(path, name)
            if why:
                problems.append(f"{path}: includes \"{name}\": {why}")
    return problems


def read_tree(root):
    files = {}
    # The library beside src/ is checked with it, under its own folder name.
    library = os.path.join(root, "..", "mpegaudio")
    if os.path.isdir(library):
        files.update({"mpegaudio/" + k: v for k, v in read_tree_of(library).items()})
    files.update(read_tree_of(root))
    return files


def read_tree_of(root):
    files = {}
    for dirpath, _, names in os.walk(root):
        for n in names:
            if n.endswith((".h", ".cpp")):
                full = os.path.join(dirpath, n)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                with open(full, encoding="utf-8", errors="replace") as f:
                    files[rel] = f.read()
    return files


def self_test(root):
    files = read_tree(root)
    if check(files):
        print("self-test: the tree itself has violations; run without --self-test")
        return 1
    planted = {
        "raster/planted.h": '#include "pictureshow/orbelscreen.h"\n',
        "codecs/planted.cpp": "#include <windows.h>\n",
        "components/planted.cpp": '#include "platform/headless/headless_pump.h"\n',
        "platform/posix/planted.cpp": '#include "components/thread.h"\n',
        "settings/planted.cpp": "#include <SDL2/SDL.h>\n",
        "app/planted.cpp": "#include <SDL.h>\n",
        "pictureshow/planted.cpp": "#include <X11/Xlib.h>\n",
        "app/sdl/planted.cpp": '#include "platform/win32/message_pump.h"\n',
        "dialog/planted.cpp": "#include <gtk/gtk.h>\n",
        "mpegaudio/planted.cpp": '#include "music/show_music.h"\n#include <windows.h>\n',
        "hosts/win32/planted.cpp": '#include "settings/saver_setting.h"\n',
        "platform/win32/planted.cpp": '#include "hosts/win32/form_window.h"\n',
        "saver/planted.cpp": '#include "hosts/win32/form_window.h"\n',
        "pictureshow/planted.h": '#include "hosts/headless/headless_window.h"\n',
        "pictureshow/driver/planted.cpp": '#include "pictureshow/orbelscreen.h"\n',
    }
    found = check({**files, **planted})
    missing = [p for p in planted if not any(f.startswith(p + ":") for f in found)]
    allowed_plants = {
        "hosts/headless/planted.cpp": '#include "components/control.h"\n'
                                      '#include "platform/headless/headless_pump.h"\n',
        "hosts/win32/planted.cpp": '#include "components/control.h"\n'
                                   '#include "platform/win32/message_pump.h"\n#include <windows.h>\n',
        "app/win32/planted.cpp": '#include "platform/win32/message_pump.h"\n'
                                 '#include "hosts/win32/form_window.h"\n#include <windows.h>\n',
        "mpegaudio/win32/planted.cpp": '#include "base/result.h"\n#include <windows.h>\n',
        "music/planted.cpp": '#include "mpegaudio/mpegdll.h"\n',
        "pictureshow/planted.cpp": '#include "pictureshow/driver/transition_driver.h"\n',
        "app/sdl/planted.cpp": '#include "platform/sdl/saver_system.h"\n'
                               '#include "platform/headless/headless_pump.h"\n'
                               '#include "hosts/headless/headless_window.h"\n#include <SDL.h>\n'
                               "#include <X11/Xlib.h>\n",
        "app/gtk/planted.cpp": '#include "dialog/config_form.h"\n#include <gtk/gtk.h>\n',
    }
    wrongly = check({**files, **allowed_plants})
    if missing or wrongly:
        print("self-test failed: not found:", missing, "wrongly reported:", wrongly)
        return 1
    print(f"self-test: {len(planted)} planted violations found, {len(allowed_plants)} allowed includes passed")
    return 0


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    args = [a for a in argv[1:] if a != "--self-test"]
    root = args[0] if args else os.path.join(here, "..", "src")
    if "--self-test" in argv:
        return self_test(root)
    problems = check(read_tree(root))
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) break the layering")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
