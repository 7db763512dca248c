#!/usr/bin/env bash
# Runs a command (CTest, say) while a Wine prefix's session is up: its server,
# kept until the command ends, and the system processes (services.exe,
# explorer.exe and the like) that the prefix's first program would otherwise
# start:
#   wine-session.sh PREFIX COMMAND [ARGUMENTS...]
# Those processes keep the standard output of the program that started them
# open until the prefix's last program has ended: a test that started them
# would not end for CTest before every other test of the prefix, and never
# beside one that hangs. Started here, they hold nothing of any test's.
set -euo pipefail

prefix=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
wine=${SENDARA_WINE:-/usr/lib/wine/wine64}
wineserver=$(dirname "$wine")/wineserver
if [ ! -x "$wineserver" ]; then
    wineserver=$(command -v wineserver)
fi

"$here/wine-run.sh" "$prefix" # made once, before the server is kept
WINEPREFIX=$prefix "$wineserver" -p </dev/null >/dev/null 2>&1
trap 'WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true' EXIT
"$here/wine-run.sh" "$prefix" cmd /c exit </dev/null >/dev/null 2>&1
"$@"
