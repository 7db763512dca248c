#!/usr/bin/env bash
# Installs the Debian 12 packages of one set:
#   demo  what building and running the program and the demo service needs
#   package  all of demo, and what building the Debian package needs
#   test  all of package, and what the tests, the benchmarks, the Windows
#         build, fuzzing and the naming check need (the default)
#   fresh-root  what scripts/fresh-root-check.sh needs to make a new root
# Runs apt-get as root (directly, or through sudo when not root). Then checks
# that every program that the set's users start is there, and fails naming
# each one that is not.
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
    clang-tools                                           # clang-apply-replacements: its --fix
    googletest libgtest-dev libgmock-dev                  # tests
    poppler-utils                                         # pdftotext, to read the invoice in tests
    xvfb xauth                                            # running the window without a display
    dbus-daemon                                           # a session bus for the launcher entry's tests
    zip unzip p7zip-full libarchive-tools python3         # other archivers: fixtures, peers
    curl                                                  # the download benchmarks' peer
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev         # the Windows build (MinGW-w64, zlib)
    g++-mingw-w64-i686-posix                              # the 32-bit Windows build
    wine64                                                # running the Windows tests
    wine32:i386                                           # running the 32-bit ones (i386 architecture)
    squid openssl                                         # a real proxy for the proxy tests
    winbind                                               # ntlm_auth, which Wine's NTLM (SSPI) runs
    lintian desktop-file-utils icoutils man-db            # checking the Debian package
    mmdebstrap iproute2 xdotool                           # the package on a clean system, its window clicked
    mount                                                 # mounts into that system (not in a minimal root)
)
FRESH_ROOT=(
    mmdebstrap                                            # a new Debian 12 root
    git xvfb curl procps                                  # the clone, the demo's display, its checks
)

# The programs that the tests, the benchmarks and the scripts start, each with
# its package: the install names packages, the runs name programs.
DEMO_PROGRAMS=(cmake:cmake ninja:ninja-build c++:build-essential)
PACKAGE_PROGRAMS=(dpkg-shlibdeps:dpkg-dev dpkg-deb:dpkg)
TEST_PROGRAMS=(
    unzip:unzip zip:zip 7z:p7zip-full bsdtar:libarchive-tools python3:python3 curl:curl
    pdftotext:poppler-utils xvfb-run:xvfb xauth:xauth openssl:openssl
    /usr/sbin/squid:squid /usr/lib/squid/basic_ncsa_auth:squid /usr/lib/squid/ntlm_fake_auth:squid
    ntlm_auth:winbind /usr/lib/wine/wine64:wine64 /usr/lib/wine/wineserver:wine64
    x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix
    x86_64-w64-mingw32-objdump:g++-mingw-w64-x86-64-posix
    i686-w64-mingw32-g++-posix:g++-mingw-w64-i686-posix /usr/lib/wine/wine:wine32:i386
    clang++:clang run-clang-tidy:clang-tidy clang-apply-replacements:clang-tools
    lintian:lintian desktop-file-validate:desktop-file-utils icotool:icoutils man:man-db
    mmdebstrap:mmdebstrap ip:iproute2 xdotool:xdotool mount:mount dbus-daemon:dbus-daemon
)

case $set_name in
demo)
    PACKAGES=("${DEMO[@]}")
    PROGRAMS=("${DEMO_PROGRAMS[@]}")
    ;;
package)
    PACKAGES=("${DEMO[@]}" "${PACKAGE[@]}")
    PROGRAMS=("${DEMO_PROGRAMS[@]}" "${PACKAGE_PROGRAMS[@]}")
    ;;
test)
    PACKAGES=("${DEMO[@]}" "${PACKAGE[@]}" "${TEST[@]}")
    PROGRAMS=("${DEMO_PROGRAMS[@]}" "${PACKAGE_PROGRAMS[@]}" "${TEST_PROGRAMS[@]}")
    ;;
fresh-root)
    PACKAGES=("${FRESH_ROOT[@]}")
    PROGRAMS=(mmdebstrap:mmdebstrap git:git Xvfb:xvfb curl:curl pgrep:procps)
    ;;
*)
    echo "usage: $0 [demo|package|test|fresh-root]" >&2
    exit 2
    ;;
esac

# Every program there, whatever PATH the caller has (squid and the helpers lie
# outside it): a missing one stops the run now rather than a test later.
check_programs() {
    local entry program status=0
    for entry in "${PROGRAMS[@]}"; do
        program=${entry%%:*}
        if [[ $program == /* ]] && [ -x "$program" ]; then
            continue
        fi
        if [[ $program != /* ]] && PATH="$PATH:/usr/sbin:/sbin" command -v "$program" >/dev/null; then
            continue
        fi
        echo "install-deps.sh: $program is missing (package ${entry#*:})" >&2
        status=1
    done
    return $status
}

# The MinGW targets' libdeflate, which Debian does not package: built from
# Debian's own source package into /opt/sendara-mingw/<triplet>/ (include/,
# lib/libdeflate.a), where the toolchain files look; once built, nothing is
# fetched or built again.
mingw_libraries=/opt/sendara-mingw
mingw_triplets=(x86_64-w64-mingw32 i686-w64-mingw32)
build_mingw_libdeflate() {
    local missing=() triplet
    for triplet in "${mingw_triplets[@]}"; do
        [ -f "$mingw_libraries/$triplet/lib/libdeflate.a" ] || missing+=("$triplet")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    local work
    work=$(mktemp -d)
    trap 'rm -rf "$work"' RETURN
    # A source list of the machine's own suite in a private apt state, so the
    # system's apt configuration and package lists stay as they are.
    local suite
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
        "http://deb.debian.org/debian $suite main" >"$work/sources.list"
    mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
    local apt=(apt-get -qq -o Dir::Etc::SourceList="$work/sources.list"
        -o Dir::Etc::SourceParts=/dev/null -o Dir::State::Lists="$work/lists"
        -o Dir::Cache="$work/cache")
    # apt's download sandbox user cannot enter the private folder.
    [ "$(id -u)" -ne 0 ] || apt+=(-o APT::Sandbox::User=root)
    echo "Building libdeflate for ${missing[*]} from Debian's source package"
    "${apt[@]}" update
    (cd "$work" && "${apt[@]}" source libdeflate >/dev/null)
    local source
    source=$(find "$work" -maxdepth 1 -type d -name 'libdeflate-*' | head -n 1)
    for triplet in "${missing[@]}"; do
        cp -r "$source" "$work/$triplet"
        make -s -C "$work/$triplet" -j 3 CC="$triplet-gcc-posix" AR="$triplet-ar" \
            libdeflatestatic.lib
        $SUDO install -D -m 644 "$work/$triplet/libdeflate.h" \
            "$mingw_libraries/$triplet/include/libdeflate.h"
        $SUDO install -D -m 644 "$work/$triplet/libdeflatestatic.lib" \
            "$mingw_libraries/$triplet/lib/libdeflate.a"
    done
}

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

# One query for all of them: the demo runs this on every start. A package of
# another architecture (wine32:i386) is listed with it.
native=$(dpkg --print-architecture)
installed=" $(dpkg-query -W -f='${binary:Package}:${Status} ' "${PACKAGES[@]}" 2>/dev/null || true) "
missing=()
for p in "${PACKAGES[@]}"; do
    [[ $installed == *" $p:install ok installed "* ||
        $installed == *" $p:$native:install ok installed "* ]] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        $SUDO dpkg --add-architecture i386
    fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ "$set_name" = test ]; then
    build_mingw_libdeflate
fi
check_programs
