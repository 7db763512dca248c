#!/usr/bin/env bash
# Runs a Windows program under Wine (wine64, or wine32 for a 32-bit one) in
# a given Wine prefix:
#   wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
#   wine-run.sh PREFIX                 (only makes the prefix)
# The prefix is created on first use, once, even when CTest starts several
# programs at the same moment; later runs reuse it. No installer dialogs (Mono,
# Gecko) and no debug output, so a program's output is its own. A program that
# crashes ends with its backtrace on the console, not with a box that waits.
set -euo pipefail

prefix=$1
shift
wine=${SENDARA_WINE:-/usr/lib/wine/wine64}
if [ ! -x "$wine" ]; then
    wine=$(command -v wine64 || command -v wine || true)
fi
if [ -z "$wine" ]; then
    echo "wine-run.sh: wine64 not found (install the wine64 package)" >&2
    exit 127
fi
# A 32-bit program (PE machine 0x14c) runs under the 32-bit loader of wine32,
# in the same 64-bit prefix, as on 64-bit Windows (WOW64).
loader=$wine
if [ -f "${1:-}" ]; then
    header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
    if [ -n "$header" ] && [ "$(od -An -tx2 -j$((header + 4)) -N2 "$1" | tr -d ' ')" = 014c ]; then
        loader=${SENDARA_WINE32:-$(dirname "$wine")/wine}
        if [ ! -x "$loader" ]; then
            echo "wine-run.sh: no 32-bit Wine for $1 (install wine32:i386)" >&2
            exit 127
        fi
    fi
fi

export WINEPREFIX=$prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine maps Unix file names through the locale's character set: without UTF-8
# a name with "í" or Chinese letters cannot be made. The same locale for every
# run gives every prefix the same code pages too.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

mkdir -p "$(dirname "$prefix")"
(
    flock 9
    # The marker names the settings below: a prefix made with others is made
    # anew. A prefix made before wine32 was installed cannot run 32-bit programs.
    ready="$prefix/.sendara-ready-2"
    if [ ! -f "$ready" ] ||
        { [ "$loader" != "$wine" ] && [ ! -e "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; }; then
        rm -rf "$prefix"
        "$wine" wineboot --init >/dev/null 2>&1
        # Windows stay where the program puts them, with no frame added by a
        # window manager: a window's X window is its client area, so screen
        # pictures and positions are the same on every display.
        "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
            >/dev/null 2>&1
        "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
            >/dev/null 2>&1
        # The prefix is complete only when the server has written it out.
        "$(dirname "$wine")/wineserver" -w 2>/dev/null || wineserver -w 2>/dev/null || true
        touch "$ready"
    fi
) 9>"$prefix.lock"

if [ $# -eq 0 ]; then
    exit 0
fi
exec "$loader" "$@"
