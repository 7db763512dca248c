#!/usr/bin/env bash
# Installs what is needed, builds the project twice (a normal build and one with
# AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test on both;
# then builds the Windows programs (MinGW-w64) and runs their tests under Wine,
# and meanwhile checks the naming and braces of every source file of both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

build() { # folder, extra cmake arguments...
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs"
}

build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
build build-asan -DCMAKE_BUILD_TYPE=Debug -DSENDARA_SANITIZE=ON

status=0
echo "== tests: normal build"
ctest --test-dir build --output-on-failure -j "$jobs" || status=1
echo "== tests: AddressSanitizer + UndefinedBehaviorSanitizer build"
ctest --test-dir build-asan --output-on-failure -j "$jobs" || status=1

# The Windows build, with its own Wine prefix (build-windows/wine-prefix). Its
# end-to-end test plays against the Linux build's demo service.
windows_start=$SECONDS
build build-windows -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DSENDARA_DEMO_SERVICE="$root/build/bin/sendara-demo-service"
windows_built=$SECONDS
# clang-tidy over the sources of both builds, as they compile them, runs while
# the Wine tests do, which mostly wait (on Wine's process starts, the display and
# the network), at a lower priority so that their timing stays theirs. A
# finding fails the run like a failed test.
naming_log=build-windows/check-naming.log
naming_start=$SECONDS
nice -n 10 bash scripts/check-naming.sh >"$naming_log" 2>&1 &
naming_pid=$!
echo "== tests: Windows build under Wine"
# The window's tests need a display: one virtual display for the whole run.
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir build-windows --output-on-failure -j "$jobs" || status=1
echo "== Windows build: $((windows_built - windows_start)) s to build," \
    "$((SECONDS - windows_built)) s to test under Wine"

naming_status=0
wait "$naming_pid" || naming_status=$?
echo "== naming and braces (clang-tidy)"
cat "$naming_log"
echo "== naming and braces: $((SECONDS - naming_start)) s, alongside the Wine tests"
[ "$naming_status" = 0 ] || status=1
exit $status
