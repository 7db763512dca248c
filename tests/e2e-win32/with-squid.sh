#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix of its own (the given one with
# "-proxy" added), as the program changes the user's Internet settings that
# every program of a prefix reads:
#   with-squid.sh WINE-RUN PREFIX PROGRAM.exe [ARGUMENTS...]
set -euo pipefail

wine_run=$1
prefix=$2
shift 2
exec "$wine_run" "$prefix-proxy" "$@"
