#!/usr/bin/env bash
# orbeltool pack's installer for the 32-bit engine, in a 32-bit Wine
# prefix: see pack_install.sh.
. "$(dirname "$0")/pack_install.sh"
pack_install_run 32
