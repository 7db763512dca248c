#!/usr/bin/env bash
# Installs what is needed, builds the project twice (a normal build and one with
# AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test on both;
# then builds the Windows programs (MinGW-w64), 64- and 32-bit, and runs their
# tests under Wine, and checks the naming and braces of every source file of
# both builds. JOBS sets the parallel jobs of builds and tests (default: the
# processors). Each phase prints its time.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# The tests' file names need a UTF-8 locale, and Wine maps Unix names through
# it: every process of the run gets C.UTF-8 (always there in Debian's libc),
# whatever the caller's locale.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE

bash scripts/install-deps.sh test

# JOBS, when set, limits the parallel builds and tests (default: one a processor).
jobs=${JOBS:-$(nproc)}
export JOBS=$jobs # for check-naming.sh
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

# BUILD_TESTING is said outright: the demo may have configured build/ without it.
phase_start=$SECONDS
build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
build build-asan -DCMAKE_BUILD_TYPE=Debug -DSENDARA_SANITIZE=ON -DBUILD_TESTING=ON
echo "== Linux builds: $((SECONDS - phase_start)) s"

status=0
phase_start=$SECONDS
echo "== tests: normal build"
ctest --test-dir build --output-on-failure -j "$jobs" || status=1
echo "== tests: normal build: $((SECONDS - phase_start)) s"
phase_start=$SECONDS
echo "== tests: AddressSanitizer + UndefinedBehaviorSanitizer build"
ctest --test-dir build-asan --output-on-failure -j "$jobs" || status=1
echo "== tests: sanitizer build: $((SECONDS - phase_start)) s"

# The Windows builds, 64-bit (build-windows/) and 32-bit (build-windows-i686/).
# Their end-to-end tests play against the Linux build's demo service. The
# 32-bit programs run in the 64-bit build's Wine prefixes (WOW64, as on
# 64-bit Windows), so each prefix is prepared once.
windows() { # folder, toolchain file, extra cmake arguments...
    local dir=$1 toolchain=$2
    shift 2
    local start=$SECONDS
    build "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain" \
        -DSENDARA_LIBDEFLATE=ON -DSENDARA_DEMO_SERVICE="$root/build/bin/sendara-demo-service" "$@"
    local built=$SECONDS
    echo "== tests: $dir under Wine"
    # The window's tests need a display: one virtual display for the whole run.
    # The prefix in which tests run side by side keeps one Wine session for
    # the run, whose system processes no test started (cmake/wine-session.sh).
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        cmake/wine-session.sh "$root/build-windows/wine-prefix" \
        ctest --test-dir "$dir" --output-on-failure -j "$jobs" || status=1
    echo "== $dir: $((built - start)) s to build, $((SECONDS - built)) s to test under Wine"
}
# The Wine prefixes (the build's and those of the tests that change a
# prefix's settings) are made first, side by side, so that each test's time
# limit counts its own time.
for prefix in wine-prefix wine-prefix-proxy wine-prefix-dpi144 wine-prefix-contrast \
    wine-prefix-laptop; do
    cmake/wine-run.sh "$root/build-windows/$prefix" &
done
wait
windows build-windows mingw-w64-x86_64.cmake
windows build-windows-i686 mingw-w64-i686.cmake \
    -DSENDARA_WINE_PREFIX="$root/build-windows/wine-prefix"

# clang-tidy over the sources of both builds, as they compile them: a finding
# fails the run like a failed test. (Run beside the Wine tests it saved nothing:
# both are bound by the processor, and the Wine tests slowed by half.)
naming_start=$SECONDS
echo "== naming and braces (clang-tidy)"
bash scripts/check-naming.sh || status=1
echo "== naming and braces: $((SECONDS - naming_start)) s"
exit $status
