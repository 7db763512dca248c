#!/usr/bin/env bash
# Installs what is needed, builds the program and the demo download service
# (nothing else), starts the service on loopback and opens the window against it.
set -euo pipefail
cd "$(dirname "$0")/.."

# Without a display there is no window to open: say so before any work.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display to open the window on: run it under a virtual one, xvfb-run -a bash scripts/demo.sh" >&2
    exit 1
fi

# Only what the program and the service need: the test set (Wine, MinGW,
# clang, GoogleTest...) would double the wait before the window shows.
bash scripts/install-deps.sh demo
# A configured build/ is reused as it is (the test command's, with its tests,
# included): the build itself reconfigures when a CMakeLists.txt changes, so a
# second run only checks what is up to date. A new one is configured without
# the tests, whose packages the demo set leaves out.
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
fi
cmake --build build -j "$(nproc)" --target ActualizarSendara sendara-demo-service

# The program makes only its own folder inside Documents, which a fresh account
# may not have yet; the shortcut goes to the Desktop folder.
if [ ! -f "${XDG_CONFIG_HOME:-$HOME/.config}/user-dirs.dirs" ]; then
    mkdir -p "$HOME/Documents" "$HOME/Desktop"
fi

# The service listens where the build's base URLs point (127.0.0.1:18023 by
# default). It is slowed to 4 MiB/s so the download's progress can be watched.
log=$(mktemp)
build/bin/sendara-demo-service --rate 4096 >"$log" 2>&1 &
service=$!
trap 'kill $service 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 100); do
    grep -q "Demo credentials" "$log" && break
    if ! kill -0 $service 2>/dev/null; then
        echo "The demo download service did not start:" >&2
        cat "$log" >&2
        exit 1
    fi
    sleep 0.1
done
cat "$log"

cat <<'TEXT'

In the window: "Continuar", then type the identifier and password above and a
full name of at least 8 characters (for example "Ana Ruiz Soler"), then
"Bajar Ficheros". The installation goes to ~/Documents (the XDG Documents
folder)/ProgramaSendara23_24 and the shortcut to the XDG Desktop folder.
TEXT
build/bin/ActualizarSendara
