#!/usr/bin/env bash
# Installs what is needed, builds the program, starts the demo download service
# on loopback and opens the window against it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display to open the window on: run it under a virtual one, xvfb-run -a bash scripts/demo.sh" >&2
    exit 1
fi

if [ -x build/bin/sendara-demo-service ]; then
    build/bin/sendara-demo-service &
    service=$!
    trap 'kill $service 2>/dev/null || true' EXIT
    sleep 1
fi
build/bin/ActualizarSendara
