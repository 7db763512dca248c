#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix once the given registry
# settings are in it, for what Wine reads when a process or the desktop
# starts (colours, DPI, a virtual desktop's size):
#   with-registry.sh SETTINGS.reg WINE-RUN PREFIX PROGRAM.exe [ARGUMENTS...]
# The settings are imported before each run, as a test may change them; a
# desktop that a process made before them keeps its size until the prefix's
# server has ended, which is waited for.
set -euo pipefail

settings=$1
wine_run=$2
prefix=$3
shift 3
for attempt in 1 2 3; do
    if "$wine_run" "$prefix" regedit /S "Z:${settings//\//\\}" >/dev/null 2>&1; then
        break
    fi
    echo "with-registry.sh: importing $settings failed (attempt $attempt)" >&2
    sleep 1
done
wine=${SENDARA_WINE:-/usr/lib/wine/wine64}
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver || echo true)
WINEPREFIX=$prefix "$wineserver" -w 2>/dev/null || true
"$wine_run" "$prefix" "$@"
