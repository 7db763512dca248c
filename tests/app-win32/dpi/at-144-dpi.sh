#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix of its own whose screens have
# 144 pixels per inch (150 %), the DPI that Wine reads from the user's
# "LogPixels" when a process starts:
#   at-144-dpi.sh WINE-RUN PREFIX PROGRAM.exe [ARGUMENTS...]
# The prefix is the given one with "-dpi144" added; the build's own prefix
# stays at 96 DPI for every other test.
set -euo pipefail

wine_run=$1
prefix=$2-dpi144
shift 2
# The value is set again before each run; the program's first test says so
# when it did not take.
for attempt in 1 2 3; do
    if "$wine_run" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
        /d 144 /f >/dev/null 2>&1; then
        break
    fi
    echo "at-144-dpi.sh: setting LogPixels failed (attempt $attempt)" >&2
    sleep 1
done
exec "$wine_run" "$prefix" "$@"
