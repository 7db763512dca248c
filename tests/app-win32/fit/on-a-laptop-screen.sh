#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix of its own whose desktop is a
# virtual one of 1366 x 768 pixels (the commonest school laptop's screen)
# with the given pixels per inch, both of which Wine reads when the desktop
# and the process start:
#   on-a-laptop-screen.sh DPI WINE-RUN PREFIX PROGRAM.exe [ARGUMENTS...]
# The prefix is the given one with "-laptop" added; the programs of the three
# DPIs share it, one at a time (they show windows, so CTest never runs two of
# them together), each setting its DPI before it starts.
set -euo pipefail

dpi=$1
wine_run=$2
prefix=$3-laptop
shift 3
settings=$(mktemp --suffix=.reg)
trap 'rm -f "$settings"' EXIT
cat >"$settings" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"Default"="1366x768"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$(printf '%08x' "$dpi")
REG
"$(dirname "$0")/../with-registry.sh" "$settings" "$wine_run" "$prefix" "$@"
