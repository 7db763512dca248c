#!/usr/bin/env bash
# Installs the Debian 12 packages of one set:
#   demo  what building and running the program and the demo service needs
#   package  all of demo, and what building the Debian package needs
#   test  all of package, and what the tests, the Windows build, fuzzing and
#         the naming check need (the default)
# Runs apt-get as root (directly, or through sudo when not root).
set -euo pipefail

set_name=${1:-test}

DEMO=(
    build-essential cmake ninja-build ccache pkg-config   # toolchain
    qt6-base-dev qt6-base-dev-tools                       # Qt 6 Widgets: the window
    qt6-translations-l10n                                 # Qt's own texts in the system's language
    libcurl4-openssl-dev ca-certificates                  # HTTP client
    libssl-dev                                            # OpenSSL's settings beneath libcurl
    zlib1g-dev                                            # inflate and CRC-32
    libdeflate-dev                                        # the fast inflate of whole items
    libhpdf-dev                                           # the demo service's invoice PDF
    libzip-dev                                            # the demo service's package
    fonts-liberation2 fontconfig                          # Arial-compatible fonts for the window
)
PACKAGE=(
    dpkg-dev                                              # dpkg-shlibdeps, for the package's dependencies
)
TEST=(
    clang libclang-rt-14-dev                              # fuzzing (libFuzzer)
    clang-tidy                                            # naming and braces check
    googletest libgtest-dev libgmock-dev                  # tests
    poppler-utils                                         # pdftotext, to read the invoice in tests
    xvfb xauth                                            # running the window without a display
    dbus-daemon                                           # a session bus for the launcher entry's tests
    zip p7zip-full libarchive-tools python3               # other archivers, for test fixtures
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev         # the Windows build (MinGW-w64, zlib)
    wine64                                                # running the Windows tests
    squid openssl                                         # a real proxy for the proxy tests
    winbind                                               # ntlm_auth, which Wine's NTLM (SSPI) runs
    lintian desktop-file-utils icoutils                   # checking the Debian package
    mmdebstrap iproute2 xdotool                           # the package on a clean system, its window clicked
)

case $set_name in
demo) PACKAGES=("${DEMO[@]}") ;;
package) PACKAGES=("${DEMO[@]}" "${PACKAGE[@]}") ;;
test) PACKAGES=("${DEMO[@]}" "${PACKAGE[@]}" "${TEST[@]}") ;;
*)
    echo "usage: $0 [demo|package|test]" >&2
    exit 2
    ;;
esac

# One query for all of them: the demo runs this on every start.
installed=" $(dpkg-query -W -f='${Package}:${Status} ' "${PACKAGES[@]}" 2>/dev/null || true) "
missing=()
for p in "${PACKAGES[@]}"; do
    [[ $installed == *" $p:install ok installed "* ]] || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
