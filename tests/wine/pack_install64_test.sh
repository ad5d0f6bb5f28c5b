#!/usr/bin/env bash
# orbeltool pack's installer for the 64-bit engine, in a 64-bit Wine
# prefix: see pack_install.sh.
. "$(dirname "$0")/pack_install.sh"
pack_install_run 64
