#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix of its own whose system colours
# are those of Windows' "High Contrast Black", which Wine reads from the
# user's "Control Panel\Colors" when a process starts:
#   in-high-contrast.sh WINE-RUN PREFIX PROGRAM.exe [ARGUMENTS...]
# The prefix is the given one with "-contrast" added; the build's own prefix
# keeps the usual colours for every other test. (Wine takes no high-contrast
# setting through SPI_SETHIGHCONTRAST: the program sees the scheme's black
# window colour, which asks for the system's colours as high contrast does.)
set -euo pipefail

wine_run=$1
prefix=$2-contrast
shift 2
colours=$(mktemp --suffix=.reg)
trap 'rm -f "$colours"' EXIT
cat >"$colours" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Control Panel\Colors]
"Window"="0 0 0"
"WindowText"="255 255 255"
"WindowFrame"="255 255 255"
"ButtonFace"="0 0 0"
"ButtonText"="255 255 255"
"ButtonHilight"="255 255 255"
"ButtonShadow"="255 255 255"
"Hilight"="26 235 255"
"HilightText"="0 0 0"
"GrayText"="63 242 63"
"HotTrackingColor"="255 255 0"
"Menu"="0 0 0"
"MenuText"="255 255 255"
"InfoWindow"="0 0 0"
"InfoText"="255 255 255"
REG
"$(dirname "$0")/../with-registry.sh" "$colours" "$wine_run" "$prefix" "$@"
